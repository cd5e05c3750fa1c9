#pragma once
// Pictures made into OpenGL textures. Decoding goes through Qt's image
// readers: a corrupt file gives no picture (Qt's JPEG handler reports the
// error instead of ending the process). The picture is decoded straight at
// a power-of-two size, so memory stays bounded and GLU never rescales it.
#include <QImage>
#include <QSize>
#include <cstdint>
#include <filesystem>
#include <string_view>

// The largest texture the program makes: the globe's world picture at its
// usual 2:1 size.
inline constexpr QSize kTextureSizeCap{4096, 2048};

// The power of two nearest to each side of the picture, at most the limit's
// side (and at least 1).
QSize TextureSizeFor(QSize picture, QSize limit);

// The file decoded at TextureSizeFor(its size, limit) as RGBA bytes, alpha
// 255, the bottom row of the picture first; a null image when it cannot be
// decoded.
QImage DecodeTextureImage(const std::filesystem::path& file, QSize limit);

// Only names whose last four characters are ".jpg" (exactly) are loaded.
bool IsJpegTextureName(std::string_view name);

enum class TextureLoad { Loaded, NotLoaded, Undecodable };

// Binds the texture the caller generated and fills it with the picture and
// its mipmaps (modulated, linear filters). Needs a current context; the
// limit is min(GL_MAX_TEXTURE_SIZE, kTextureSizeCap). A name that is not a
// ".jpg" loads nothing; a picture that cannot be decoded uploads nothing.
TextureLoad TextureFromFile(const std::filesystem::path& file, std::uint32_t texture);

// min(GL_MAX_TEXTURE_SIZE, cap) on the current context.
QSize TextureSizeLimit(QSize cap = kTextureSizeCap);
