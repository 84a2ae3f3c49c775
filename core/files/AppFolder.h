#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The application folder: the data folder that holds all of the business's
// records. Every file is named by a relative name that begins with "/" or
// "\" ("/Backup\Settings.txt", "/OmbrelDelivery//DeliveryItems") and is
// mapped to a path here, in one place.
namespace AppFolder {

inline constexpr char kProgramName[] = "OmbrelDeliveryScheduler";

// OMBREL_DATA_DIR when set, otherwise the standard per-user data location
// (on Linux ~/.local/share/OmbrelDeliveryScheduler), opened as Open() does.
bool UseDefault(QString* error = nullptr);

// Makes `path` the application folder, creating it when missing, private to
// its owner (0700); a folder that exists keeps its mode. From here on every
// file and folder the program creates is readable by its owner only. False,
// with the reason, when the folder cannot be created.
bool Open(const QString& path, QString* error = nullptr);

// Makes `path` the application folder (used at start-up and by tests).
void Set(const QString& path);

// The application folder, without a trailing separator.
QString Path();

// The full path of a relative name. Both separators count, doubled separators
// count as one, and a name can never lead outside the application folder: a
// name with a "." or ".." part or a NUL character maps to nothing.
std::optional<QString> Resolve(QStringView name);

// Whether text typed by the operator or read from a file (a slip number, a
// template name, an account number) can stand as one name inside a folder.
bool IsSafeNamePart(QStringView part);

}  // namespace AppFolder
