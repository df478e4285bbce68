/*
 * Runs a job on a worker thread while a local event loop keeps the GUI thread alive, at first
 * silently and then behind a dialog if the job is still going. The two threads share locals of
 * ConverterEmFundo: atomics for progress and cancelling, and an exception pointer. The function
 * must therefore join the worker before it returns or throws.
 */
#include "app/conversao.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>

namespace arvent {

void ConverterEmFundo(QWidget* pai, const TextosConversao& textos,
                      const std::function<void(const Andamento&)>& trabalho,
                      const std::function<void()>& gancho) {
    std::atomic<bool> cancelar{false}, terminado{false};
    std::atomic<std::int64_t> feito{0}, total{0};
    std::exception_ptr falha;
    Andamento andamento;
    andamento.cancelar = &cancelar;
    andamento.progresso = [&](std::int64_t f, std::int64_t t) {
        // Relaxed order is enough: the two numbers are just displayed, and mostra copes with a
        // pair from different reports.
        feito.store(f, std::memory_order_relaxed);
        total.store(t, std::memory_order_relaxed);
        if (gancho) gancho();
    };
    QEventLoop laco;
    std::unique_ptr<QThread> fio(QThread::create([&] {
        try {
            trabalho(andamento);
        } catch (...) {
            falha = std::current_exception();
        }
        // Set before the quit is posted: whichever loop runs then, or none,
        // the flag tells whether to wait on.
        terminado = true;
        QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    fio->start();

    QTimer espera;
    espera.setSingleShot(true);
    QObject::connect(&espera, &QTimer::timeout, &laco, &QEventLoop::quit);
    espera.start(kEsperaDialogoConversaoMs);
    laco.exec(QEventLoop::ExcludeUserInputEvents);
    espera.stop();

    if (!terminado) {
        QProgressDialog dialogo(pai);
        dialogo.setLabelText(textos.rotulo);
        // An empty range shows a busy bar until the work reports a total.
        dialogo.setRange(0, 0);
        dialogo.setObjectName(QStringLiteral("progressoConversao"));
        dialogo.setWindowTitle(textos.titulo);
        dialogo.setWindowModality(Qt::WindowModal);
        // Without these two, reaching the maximum would reset and hide the dialog while the work
        // is still finishing.
        dialogo.setAutoClose(false);
        dialogo.setAutoReset(false);
        dialogo.setMinimumDuration(0);
        QObject::connect(&dialogo, &QProgressDialog::canceled, [&] { cancelar = true; });
        // Polled rather than signalled: the work reports far more often
        // than anyone could see.
        QTimer relogio;
        const auto mostra = [&] {
            const std::int64_t t = total.load(std::memory_order_relaxed);
            if (t <= 0 || dialogo.wasCanceled()) return;
            constexpr int kEscala = 1000;
            dialogo.setMaximum(kEscala);
            // Scaled to 0..1000 because the 64-bit counts may not fit an int: 500,000 of 2,000,000
            // gives 250. The min caps a count that has run past its total.
            dialogo.setValue(static_cast<int>(kEscala * std::min(feito.load(std::memory_order_relaxed), t) / t));
        };
        QObject::connect(&relogio, &QTimer::timeout, &dialogo, mostra);
        relogio.start(100);
        mostra();
        dialogo.show();
        // The posted quit may already have been delivered while the dialog was updated; entering
        // the loop after that would wait for a quit that no longer comes.
        if (!terminado) laco.exec();
    }
    // Joining first makes the worker's write to falha visible here.
    fio->wait();
    if (falha) std::rethrow_exception(falha);
}

}  // namespace arvent
