// The chart scale dialog ("Escala"): edits the eleven scale settings and
// writes them to escala.ini.
#pragma once

#include <exception>
#include <functional>

#include <QDialog>
#include <memory>

#include "chart/geometry/escala.h"

namespace Ui { class TFrmEscala; }

namespace arvent {

class Interacao;

// Captions the dialog takes from the interface language when it opens.
struct TextosEscala {
    QString msgtempminima, msgtempmaxima, msgintervalotemperatura, msgmisturaminima,
        msgmisturamaxima, msgintervalomistura, msgintervalopressaovapor, msgintervaloumdrelativa,
        msgintervalorentalpia, msgintervalorvolespecifico;
    QString auxescalagrafico, auxexibirtracos, auxvoltar;
    QString gravar;  // caption of the main window's "Gravar"
    QString titulo;  // caption of the main window's "Escala"
    QString campointeiro;  // "the field %1 needs a whole number"
    // The language text of a failure (writing the file).
    std::function<QString(const std::exception&)> falha;
    QString auxestilolegivel;  // the readable-style choice
    // A scale that breaks the rule: "%1 must be below %2", "%1 must be above 0".
    QString escalaordem, escalaintervalo;
};

class TFrmEscala final : public QDialog {
    Q_OBJECT
public:
    TFrmEscala(ConfigEscala& config, QString arqescala, Interacao& interacao,
               QWidget* parent = nullptr);
    ~TFrmEscala() override;

    // Fills the edits from the settings and the captions, then runs modally.
    int Mostrar(const TextosEscala& textos);
    // How many of the ten settings, in the file's order, were read from the
    // file (10 unless the start-up reading stopped at a bad value). The
    // fields of the others open empty, so that "Gravar" writes only values
    // read or typed, never the zeros of settings that were never read.
    void DefinirLidos(int n) { lidos_ = n; }

    Ui::TFrmEscala* ui() const { return ui_.get(); }

public slots:
    void btnSalvarClick();
    void btnvoltarClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TFrmEscala> ui_;
    ConfigEscala& config_;
    QString arqescala_;
    Interacao& interacao_;
    TextosEscala textos_;
    int lidos_ = 10;
};

}  // namespace arvent
