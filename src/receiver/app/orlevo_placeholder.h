#pragma once
// The Orlevo signal explorer window as it stands now: an empty window with
// its caption, shown and hidden by the main window's "Orlevo>>" button.
#include <QWidget>
#include <string>

namespace pellwin {

class Tfoorlevo : public QWidget {
  Q_OBJECT
 public:
  explicit Tfoorlevo(QWidget* parent = nullptr);

  // Caption: program name + " - Orlevo" + " - " + data folder.
  void SetOrlevoCaption(const std::string& programName, bool format16);
  void setDataFolder(const std::string& folder) { dataFolder_ = folder; }
  const std::string& dataFolder() const { return dataFolder_; }

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::string dataFolder_;
  bool format16_ = true;
};

}  // namespace pellwin
