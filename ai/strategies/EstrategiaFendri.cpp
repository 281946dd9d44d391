/*
 * Adds three embedded tactics to the base strategy and sends the side's scouts exploring at a set
 * update count. The tactics are members, so they are ended rather than freed, together in
 * TerminarTacticas, and Serializar stores them after the base record. Exploration gets its troops
 * in EnviarExploradores and its step after the base's.
 */
#include "ai/strategies/EstrategiaFendri.h"

#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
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
    // Equality instead of a threshold, so the scouts go out at that one count and not on later
    // steps too.
    if (DarNumUpdates() == kUpdateExploracionFendri) {
        EnviarExploradores();
    }
    if (exploracion.EstaActiva()) {
        exploracion.Update();
    }
}

void CEstrategiaFendri::EnviarExploradores() {
    CCivilizacion* civilizacion = DarCivilizacion();
    // The order matters: the tactic's Init needs the brain, so it runs after the null tests, and a
    // tactic left inactive gets no troops.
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

namespace {

// A running tactic is stored after a 1; one that does not run is a 0, and stays ended on load.
int SerializarTacticaEmbebida(CArchivo* archivo, CContextoSerializacion* contexto,
                              CTactica* tactica) {
    bool activa = tactica->EstaActiva();
    if (archivo->SerializarBool(&activa) != 0) {
        return 1;
    }
    if (activa) {
        return tactica->Serialize(archivo, contexto);
    }
    if (!archivo->Escribiendo()) {
        tactica->End();
    }
    return 0;
}

}  // namespace

// The flag is the presence byte of a part that has no record; the tactics follow the record.
int CEstrategiaFendri::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = SerializarConParte(archivo, contexto, &bandera, nullptr);
    // Records older than this version stop after the flag, so reading tactics from them would run
    // into other data.
    if (resultado != 0 || archivo->DarVersion() < kVersionTacticasFendri) {
        return resultado;
    }
    resultado = SerializarTacticas(archivo, contexto);
    // A load that fails midway may leave some tactics restored and others not, so everything is
    // ended. A failed save leaves the running strategy as it was.
    if (resultado != 0 && !archivo->Escribiendo()) {
        End();
    }
    return resultado;
}

int CEstrategiaFendri::SerializarTacticas(CArchivo* archivo, CContextoSerializacion* contexto) {
    // This order is the record's layout, shared by saving and loading.
    for (CTactica* tactica : {static_cast<CTactica*>(&pueblo), static_cast<CTactica*>(&ataque),
                              static_cast<CTactica*>(&exploracion)}) {
        if (SerializarTacticaEmbebida(archivo, contexto, tactica) != 0) {
            return 1;
        }
    }
    return 0;
}

void CEstrategiaFendri::DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) {
    if (contexto && DarCerebro()) {
        (void)DarCerebro()->DibujarDebug(contexto, puntoRaton);
    }
}
