#pragma once

#include <QUrl>
#include <functional>

// Opens an address in the desktop's browser or viewer. Tests install their
// own handler, so that no browser ever starts from a test.
namespace UrlOpener {

bool Open(const QUrl& url);
void SetHandler(std::function<bool(const QUrl&)> handler);  // empty: the desktop's handler

}  // namespace UrlOpener
