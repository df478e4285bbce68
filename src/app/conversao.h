// A reading conversion run off the GUI thread, behind a progress dialog with
// a Cancel button, so the window keeps painting through a long file.
#pragma once

#include <QString>
#include <functional>

#include "reports/leituras.h"

class QWidget;

namespace arvent {

// How long a conversion runs before its dialog shows: a short one flashes
// nothing on the screen. Until then the user's input waits.
inline constexpr int kEsperaDialogoConversaoMs = 400;

// The dialog's title and text; its Cancel button speaks Qt's translation.
struct TextosConversao {
    QString titulo, rotulo;
};

// Runs `trabalho` on a worker thread and returns when it ends; the event
// loop runs meanwhile (painting, timers), user input waits. What `trabalho`
// throws is thrown again here, on the GUI thread. Past
// kEsperaDialogoConversaoMs a window-modal QProgressDialog, object name
// "progressoConversao", shows the progress the work reports through its
// Andamento; Cancel sets the Andamento's flag, and the work then throws
// ConversaoCancelada. `gancho`, when given, runs on the worker thread at each
// progress report (tests hold the conversion there).
void ConverterEmFundo(QWidget* pai, const TextosConversao& textos,
                      const std::function<void(const Andamento&)>& trabalho,
                      const std::function<void()>& gancho = {});

}  // namespace arvent
