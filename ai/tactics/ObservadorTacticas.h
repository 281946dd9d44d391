#pragma once
// Who watches the computer players' tactics at work: a tool that traces which kinds a game puts
// to use. While one is set, every tactic tells it when it is started on a brain and when it is
// destroyed; nothing the simulation computes depends on it. One for the program, like a log:
// tactics are made deep inside objectives and strategies, which no list gathers.

class CTactica;

class IObservadorTacticas {
public:
    virtual ~IObservadorTacticas() = default;

    // The tactic was started (or started again) on a brain.
    virtual void TacticaIniciada(CTactica* tactica) = 0;
    // The tactic is being destroyed: its pointer means nothing after this call. A tactic started
    // before the watcher was set may be told too.
    virtual void TacticaDestruida(CTactica* tactica) = 0;
};

// The watcher; null for none. Whoever sets one sets null again before it goes.
void PonerObservadorTacticas(IObservadorTacticas* observador);
IObservadorTacticas* DarObservadorTacticas();
