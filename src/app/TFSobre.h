// The about box: fixed texts and the version from arvent.ini.
#pragma once

#include <QDialog>

class QLabel;

namespace arvent {

class TFSobre final : public QDialog {
    Q_OBJECT
public:
    explicit TFSobre(QWidget* parent = nullptr);
    void Mostrar(const QString& flagversao);

private:
    QLabel* lbversao;
};

}  // namespace arvent
