/*
 * Open uses the handler installed by SetHandler when there is one, otherwise the desktop's.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace {
// Stays empty until SetHandler is called, and becomes empty again when it is given an empty
// function.
std::function<bool(const QUrl&)> handler;
}

namespace UrlOpener {

bool Open(const QUrl& url) { return handler ? handler(url) : QDesktopServices::openUrl(url); }

void SetHandler(std::function<bool(const QUrl&)> h) { handler = std::move(h); }

}  // namespace UrlOpener
