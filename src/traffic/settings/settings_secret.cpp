/*
 * Turns a password into the marked text that the settings file stores, and back. Both directions
 * begin with key(), which returns the cached key, reads the key file or, for protect() alone,
 * makes a new one. Two subkeys come from that key, one for the key stream and one for the tag. The
 * bytes under the Base64 are nonce, cipher text and tag in that order, so unprotect() cuts them by
 * fixed lengths and checks the tag before it decrypts.
 */
#include "traffic/settings/settings_secret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <array>
#include <random>
#include <system_error>

#include "platform/registry_store.h"
#include "platform/regular_file.h"

namespace torvask {

namespace {

// These lengths belong to the stored format: changing one makes the key file or the values already
// saved unreadable.
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 16;
constexpr std::size_t kTagBytes = 16;

QByteArray Bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

QByteArray Hmac(const QByteArray& key, const QByteArray& data) {
  return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

std::string RandomBytes(std::size_t n) {
  std::random_device device;  // getrandom() on Linux
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(device() & 0xFF);
  return out;
}

// Each 32-byte block is XORed with the HMAC of the nonce and the block number, so 40 bytes use
// block 0 for bytes 0 to 31 and block 1 for the last 8. XOR undoes itself, so the same call
// encrypts and decrypts. A nonce must not serve two texts under one key, or both get the same
// stream.
QByteArray KeyStreamXor(const QByteArray& encKey, const QByteArray& nonce, const QByteArray& in) {
  QByteArray out = in;
  for (qsizetype block = 0; block * 32 < in.size(); ++block) {
    QByteArray counter = nonce;
    const quint32 n = static_cast<quint32>(block);
    // High byte first: block 1 appends 0, 0, 0, 1.
    for (int shift = 24; shift >= 0; shift -= 8) counter.append(static_cast<char>((n >> shift) & 0xFF));
    const QByteArray stream = Hmac(encKey, counter);
    for (qsizetype i = block * 32; i < in.size() && i < (block + 1) * 32; ++i)
      out[i] = static_cast<char>(out[i] ^ stream[i - block * 32]);
  }
  return out;
}

bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned diff = 0;  // no early exit: the time does not tell how much matched
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

SettingsSecret::SettingsSecret(std::filesystem::path keyFile) : file_(std::move(keyFile)) {}

std::filesystem::path SettingsSecret::DefaultKeyFile() {
  return RegistryStore::UserConfigFolder() / "skarnel" / "settings.key";
}

std::optional<std::string> SettingsSecret::key(bool create) {
  if (key_) return key_;
  {
    RegularFileRead read = ReadRegularFile(file_, kKeyBytes);
    if (read && read.data.size() == kKeyBytes) return key_ = std::move(read.data);
    if (read.status != RegularFileRead::Status::Missing || !create)
      return std::nullopt;  // a damaged key is never replaced
  }
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  const std::string bytes = RandomBytes(kKeyBytes);
  // Made with owner-only rights from the start; O_EXCL: never through a link.
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  // A partly written file would count as damaged and block every later attempt, so it is removed
  // and the next protect() can start afresh.
  if (!written || !synced) {
    std::filesystem::remove(file_, ec);
    return std::nullopt;
  }
  // Cached only once it is on disk, so no value is encrypted with a key that the next run cannot
  // read.
  return key_ = bytes;
}

std::string SettingsSecret::protect(std::string_view plain) {
  if (plain.empty()) return {};
  const auto k = key(true);
  if (!k) return {};
  const QByteArray master = Bytes(*k);
  const QByteArray nonce = Bytes(RandomBytes(kNonceBytes));
  const QByteArray cipher = KeyStreamXor(Hmac(master, "enc"), nonce, Bytes(plain));
  // The tag covers the nonce as well as the cipher text and keeps the first 16 of the 32 HMAC
  // bytes. A 5-character password gives 16 + 5 + 16 = 37 bytes, which is 52 Base64 characters
  // after the marker.
  const QByteArray tag = Hmac(Hmac(master, "mac"), nonce + cipher).left(kTagBytes);
  return std::string(kMarker) + (nonce + cipher + tag).toBase64().toStdString();
}

std::string SettingsSecret::unprotect(std::string_view stored) {
  if (stored.substr(0, kMarker.size()) != kMarker) return std::string(stored);
  // Reading never makes a key, since a new one could not match a value that is already stored.
  const auto k = key(false);
  if (!k) return {};
  const QByteArray all = QByteArray::fromBase64(Bytes(stored.substr(kMarker.size())));
  // Below 32 bytes the nonce and tag slices would overlap.
  if (all.size() < static_cast<qsizetype>(kNonceBytes + kTagBytes)) return {};
  const QByteArray master = Bytes(*k);
  const QByteArray nonce = all.left(kNonceBytes);
  const QByteArray cipher = all.mid(kNonceBytes, all.size() - kNonceBytes - kTagBytes);
  const QByteArray tag = all.right(kTagBytes);
  if (!SameBytes(Hmac(Hmac(master, "mac"), nonce + cipher).left(kTagBytes), tag)) return {};
  const QByteArray plain = KeyStreamXor(Hmac(master, "enc"), nonce, cipher);
  return std::string(plain.constData(), static_cast<std::size_t>(plain.size()));
}

}  // namespace torvask
