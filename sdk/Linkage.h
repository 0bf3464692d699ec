// How a name crosses a library boundary. Each outside component marks its declarations with a macro of
// its own, which the build sets to QZ_EXPORT while it compiles that component.
#pragma once

#ifdef _WIN32
#define QZ_EXPORT __declspec(dllexport)
#define QZ_IMPORT
#else
#define QZ_EXPORT __attribute__((visibility("default")))
#define QZ_IMPORT QZ_EXPORT
#endif

#ifndef QVS_API
#define QVS_API QZ_IMPORT
#endif
#ifndef QVSUTILS_API
#define QVSUTILS_API QZ_IMPORT
#endif
#ifndef QZCFGHUB_API
#define QZCFGHUB_API QZ_IMPORT
#endif
#ifndef QZDEVQU_API
#define QZDEVQU_API QZ_IMPORT
#endif
#ifndef QZQTAFU_API
#define QZQTAFU_API QZ_IMPORT
#endif
#ifndef QZTRQU_API
#define QZTRQU_API QZ_IMPORT
#endif
#ifndef QZXRJU_API
#define QZXRJU_API QZ_IMPORT
#endif
#ifndef QZZELKU_API
#define QZZELKU_API QZ_IMPORT
#endif
