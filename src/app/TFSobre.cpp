#include "TFSobre.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace arvent {

// A minimal box until the illustrated one with contacts replaces it.
TFSobre::TFSobre(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFSobre"));
    setWindowTitle(QStringLiteral("SOBRE O ARVENT"));
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Programa para cálculo das propriedades termodinâmicas do ar"));
    titulo->setObjectName(QStringLiteral("Label13"));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(20);
    titulo->setFont(f);
    titulo->setWordWrap(true);
    titulo->setAlignment(Qt::AlignCenter);
    l->addWidget(titulo);
    lbversao = new QLabel(QStringLiteral("Versão: 9.0"));
    lbversao->setObjectName(QStringLiteral("lbversao"));
    f.setPixelSize(16);
    lbversao->setFont(f);
    lbversao->setAlignment(Qt::AlignCenter);
    l->addWidget(lbversao);
    auto* brnok = new QPushButton(QStringLiteral("Voltar"));
    brnok->setObjectName(QStringLiteral("brnok"));
    connect(brnok, &QPushButton::clicked, this, [this] { done(6); });
    l->addWidget(brnok, 0, Qt::AlignCenter);
}

void TFSobre::Mostrar(const QString& flagversao) {
    lbversao->setText(QStringLiteral("Versão: ") + flagversao);
    exec();
}

}  // namespace arvent
