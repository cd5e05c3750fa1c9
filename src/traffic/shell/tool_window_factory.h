#pragma once
// Makes the program's tool windows by their class name. A class that no
// library has registered yet is made as a placeholder with its caption, so
// the start-up order, the settings and the tool bar work the same whether a
// window is built or not; a tool-window library only registers its makers.
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

namespace torvask {

class ToolWindowFactory {
 public:
  // Makes one window (object name, caption as the start-up gives them). Two
  // windows of one class (the stack lists) differ by object name.
  using Maker = std::function<std::unique_ptr<QWidget>(const QString& objectName,
                                                       const QString& caption)>;

  // A later maker for the same class replaces the earlier one.
  void add(const QString& className, Maker maker);
  bool has(const QString& className) const { return makers_.count(className) != 0; }
  // The registered window, else a placeholder.
  std::unique_ptr<QWidget> make(const QString& className, const QString& objectName,
                                const QString& caption) const;

 private:
  std::map<QString, Maker> makers_;
};

}  // namespace torvask
