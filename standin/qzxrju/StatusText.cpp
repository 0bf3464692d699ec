// The wording of statuses: a sentence, then the code in brackets. Only the common ones have a sentence of
// their own.
#include <array>
#include <exception>
#include <string>

#include "qzxrju/iStringResource.h"
#include "standin/qzxrju/Translations.h"
#include "standin/qzzelku/CallFaults.h"

namespace standin {
namespace {

constexpr std::int32_t kOutOfMemory = -50352;

constexpr Translations kError{
    0,
    {L"The operation failed.", L"L'opération a échoué.", L"Der Vorgang ist fehlgeschlagen.",
     L"操作に失敗しました。", L"작업에 실패했습니다.", L"操作失败。"}};
constexpr Translations kWarning{
    0,
    {L"The operation raised a warning.", L"L'opération a produit un avertissement.",
     L"Der Vorgang hat eine Warnung ausgelöst.", L"操作で警告が発生しました。",
     L"작업에서 경고가 발생했습니다.", L"操作产生了警告。"}};

constexpr std::array<Translations, 6> kSentences{{
    {-50256,
     {L"The operation is not supported.", L"L'opération n'est pas prise en charge.",
      L"Der Vorgang wird nicht unterstützt.", L"この操作はサポートされていません。",
      L"지원되지 않는 작업입니다.", L"不支持该操作。"}},
    {-50352,
     {L"There is not enough memory.", L"La mémoire est insuffisante.", L"Der Speicher reicht nicht aus.",
      L"メモリが不足しています。", L"메모리가 부족합니다.", L"内存不足。"}},
    {-200110,
     {L"The password is wrong.", L"Le mot de passe est incorrect.", L"Das Kennwort ist falsch.",
      L"パスワードが正しくありません。", L"암호가 올바르지 않습니다.", L"密码错误。"}},
    {-201003,
     {L"The device cannot be reached.", L"Le périphérique est inaccessible.",
      L"Das Gerät ist nicht erreichbar.", L"デバイスにアクセスできません。", L"장치에 연결할 수 없습니다.",
      L"无法访问设备。"}},
    {-201028,
     {L"The name is already in use.", L"Le nom est déjà utilisé.", L"Der Name ist bereits vergeben.",
      L"この名前は既に使用されています。", L"이미 사용 중인 이름입니다.", L"该名称已被使用。"}},
    {-201492,
     {L"The device is simulated.", L"Le périphérique est simulé.", L"Das Gerät ist simuliert.",
      L"デバイスはシミュレートされています。", L"시뮬레이션된 장치입니다.", L"该设备为仿真设备。"}},
}};

std::wstring wording(std::int32_t code, Language language) {
    const wchar_t* sentence = lookUp(kSentences, code, language);
    if (!sentence) sentence = (code < 0 ? kError : kWarning).in(language);
    return sentence + (L" (" + std::to_wstring(code) + L')');
}

}  // namespace
}  // namespace standin

void nQZVJQ100::status2ToString(nQZTRQ100::tStatus2& status, nQZKVQA100::tStatusStringLanguage language,
                                nQZWXJ100::iItemAdder<const wchar_t*>& out) {
    // The status is the subject here, so there is nowhere to report a failure: it yields no text.
    if (standin::enterCall("status2ToString", standin::kOutOfMemory) != 0 || status.code == 0) return;
    try {
        out.add(standin::wording(status.code, language).c_str());
    } catch (const std::exception&) {
        return;
    }
}
