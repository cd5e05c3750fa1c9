#pragma once
// The boundary between the system's texts (Windows-1252 bytes in
// std::string) and Qt's QString, and between paths (UTF-8 bytes) and QString.
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);  // characters outside the code page become "?"

QString PathToQString(const std::filesystem::path& path);
std::filesystem::path PathFromQString(const QString& text);
