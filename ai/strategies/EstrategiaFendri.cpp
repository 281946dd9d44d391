#include "ai/strategies/EstrategiaFendri.h"

#include "ai/strategies/CerebroIA.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

CEstrategiaFendri::~CEstrategiaFendri() { End(); }

int CEstrategiaFendri::Init(CMundo* mundo) {
    TerminarTacticas();
    bandera = false;
    return CEstrategia::Init(mundo, nullptr);
}

void CEstrategiaFendri::Update() {
    CEstrategia::Update();
    if (DarNumUpdates() == kUpdateExploracionFendri) {
        EnviarExploradores();
    }
    if (exploracion.EstaActiva()) {
        exploracion.Update();
    }
}

void CEstrategiaFendri::EnviarExploradores() {
    CCivilizacion* civilizacion = DarCivilizacion();
    if (!DarCerebro() || !civilizacion || exploracion.Init(DarCerebro()) != 0 ||
        !exploracion.EstaActiva()) {
        return;
    }
    for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado(); it.Siguiente()) {
        const CTropa* tropa = it.DarElemento();
        if (tropa->EsExploradora()) {
            exploracion.AddTropa(tropa->DarHandle(), nullptr);
        }
    }
    (void)exploracion.Start();
}

void CEstrategiaFendri::End() {
    if (EstaInicializada()) {
        TerminarTacticas();
    }
    CEstrategia::End();
}

void CEstrategiaFendri::TerminarTacticas() {
    pueblo.End();
    ataque.End();
    exploracion.End();
}

// The flag is the presence byte of a part that has no record.
int CEstrategiaFendri::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConParte(archivo, contexto, &bandera, nullptr);
}

void CEstrategiaFendri::DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) {
    if (contexto && DarCerebro()) {
        (void)DarCerebro()->DibujarDebug(contexto, puntoRaton);
    }
}
