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

constexpr std::array<Translations, 15> kSentences{{
    {-50256,
     {L"The operation is not supported.", L"L'opération n'est pas prise en charge.",
      L"Der Vorgang wird nicht unterstützt.", L"この操作はサポートされていません。",
      L"지원되지 않는 작업입니다.", L"不支持该操作。"}},
    {-50352,
     {L"There is not enough memory.", L"La mémoire est insuffisante.", L"Der Speicher reicht nicht aus.",
      L"メモリが不足しています。", L"메모리가 부족합니다.", L"内存不足。"}},
    {-88705,
     {L"The device does not answer on the network.", L"Le périphérique ne répond pas sur le réseau.",
      L"Das Gerät antwortet im Netzwerk nicht.", L"デバイスがネットワーク上で応答しません。",
      L"장치가 네트워크에서 응답하지 않습니다.", L"设备在网络上无响应。"}},
    {-200109,
     {L"The slot is already occupied.", L"L'emplacement est déjà occupé.",
      L"Der Steckplatz ist bereits belegt.", L"スロットは既に使用されています。",
      L"슬롯이 이미 사용 중입니다.", L"该插槽已被占用。"}},
    {-200110,
     {L"The password is wrong.", L"Le mot de passe est incorrect.", L"Das Kennwort ist falsch.",
      L"パスワードが正しくありません。", L"암호가 올바르지 않습니다.", L"密码错误。"}},
    {-200552,
     {L"The name holds a character that is not allowed.", L"Le nom contient un caractère interdit.",
      L"Der Name enthält ein unzulässiges Zeichen.", L"名前に使用できない文字が含まれています。",
      L"이름에 사용할 수 없는 문자가 있습니다.", L"名称包含不允许的字符。"}},
    {-201003,
     {L"The device cannot be reached.", L"Le périphérique est inaccessible.",
      L"Das Gerät ist nicht erreichbar.", L"デバイスにアクセスできません。", L"장치에 연결할 수 없습니다.",
      L"无法访问设备。"}},
    {-201028,
     {L"The name is already in use.", L"Le nom est déjà utilisé.", L"Der Name ist bereits vergeben.",
      L"この名前は既に使用されています。", L"이미 사용 중인 이름입니다.", L"该名称已被使用。"}},
    {-201233,
     {L"There is no such slot.", L"Cet emplacement n'existe pas.", L"Diesen Steckplatz gibt es nicht.",
      L"そのスロットは存在しません。", L"해당 슬롯이 없습니다.", L"该插槽不存在。"}},
    {-201492,
     {L"The device is simulated.", L"Le périphérique est simulé.", L"Das Gerät ist simuliert.",
      L"デバイスはシミュレートされています。", L"시뮬레이션된 장치입니다.", L"该设备为仿真设备。"}},
    {-225500,
     {L"There is no such object.", L"Cet objet n'existe pas.", L"Dieses Objekt gibt es nicht.",
      L"そのオブジェクトは存在しません。", L"해당 개체가 없습니다.", L"该对象不存在。"}},
    {-229900,
     {L"The configuration storage is not available.", L"Le stockage de configuration est indisponible.",
      L"Der Konfigurationsspeicher ist nicht verfügbar.", L"構成ストレージを利用できません。",
      L"구성 저장소를 사용할 수 없습니다.", L"配置存储不可用。"}},
    {-229903,
     {L"An object depends on a device that does not exist.", L"Un objet dépend d'un périphérique inexistant.",
      L"Ein Objekt hängt von einem fehlenden Gerät ab.",
      L"オブジェクトが存在しないデバイスに依存しています。", L"개체가 존재하지 않는 장치에 의존합니다.",
      L"对象依赖于不存在的设备。"}},
    {-229904,
     {L"A cable cannot join real and simulated devices.",
      L"Un câble ne peut pas relier des périphériques réels et simulés.",
      L"Ein Kabel kann echte und simulierte Geräte nicht verbinden.",
      L"実デバイスとシミュレーションデバイスは接続できません。",
      L"실제 장치와 시뮬레이션 장치는 연결할 수 없습니다.", L"电缆不能连接真实设备和仿真设备。"}},
    {-229905,
     {L"The device's configuration is damaged.", L"La configuration du périphérique est endommagée.",
      L"Die Konfiguration des Geräts ist beschädigt.", L"デバイスの構成が破損しています。",
      L"장치 구성이 손상되었습니다.", L"设备配置已损坏。"}},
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
