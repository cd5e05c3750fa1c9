/*
 * Converts texts through UTF-8 as the step between Windows-1252 and QString, while paths skip the
 * code page, so their names keep characters outside it.
 */
#include "ui/qt_text.h"

#include "platform/cp1252.h"

QString ToQString(std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  // The length is passed along, so the text does not end at an embedded zero byte.
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString PathToQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

std::filesystem::path PathFromQString(const QString& text) { return std::filesystem::path(text.toStdString()); }
