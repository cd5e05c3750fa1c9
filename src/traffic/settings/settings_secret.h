#pragma once
// Protection of the passwords that the settings file keeps (relay and proxy
// passwords). A stored value is "enc:" + Base64 of nonce, cipher text and
// tag: the text is XORed with an HMAC-SHA256 key stream (counter mode) and
// authenticated with a second HMAC-SHA256 key (encrypt-then-MAC). Both keys
// derive from a random per-user key kept in a file that only the user can
// read (mode 0600). A value without the marker is plain text from an older
// file and is read as it stands.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torvask {

class SettingsSecret {
 public:
  // The key file; created (with its folder) on the first protect().
  explicit SettingsSecret(std::filesystem::path keyFile);
  // $XDG_CONFIG_HOME/skarnel/settings.key (else ~/.config/...).
  static std::filesystem::path DefaultKeyFile();

  static constexpr std::string_view kMarker = "enc:";

  // The stored form of a password; empty for an empty password. Empty as
  // well when no key can be made: the password is then not kept at all
  // rather than kept in the clear.
  std::string protect(std::string_view plain);
  // The password of a stored value: a protected value when it checks out
  // (empty otherwise: another user's or a damaged value), else the value as
  // it stands.
  std::string unprotect(std::string_view stored);

 private:
  std::optional<std::string> key(bool create);

  std::filesystem::path file_;
  std::optional<std::string> key_;
};

}  // namespace torvask
