/*
 * Saves, loads, creates and swaps tactics whose class is known only at run time. The record puts
 * the type ahead of the tactic's own data, because a load must build the right object before that
 * object can read the rest.
 */
#include "ai/objectives/TacticaPorTipo.h"

#include <new>

#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "base/Archivo.h"

int SerializarTacticaPorTipo(CArchivo* archivo, CContextoSerializacion* contexto,
                             std::unique_ptr<CTactica>* tactica) {
    bool presente = *tactica != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!presente) {
        tactica->reset();
        return 0;
    }
    int32_t tipo = archivo->Escribiendo() ? (*tactica)->GetTipo() : 0;
    if (archivo->SerializarEntero32(&tipo) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        return (*tactica)->Serialize(archivo, contexto);
    }
    // The loaded tactic is built apart and moved in only if its whole record was read.
    std::unique_ptr<CTactica> nueva(CrearTacticaPorTipo(tipo));
    const int resultado = nueva ? nueva->Serialize(archivo, contexto) : 1;
    *tactica = resultado == 0 ? std::move(nueva) : nullptr;
    return resultado;
}

std::unique_ptr<CTactica> CrearAtaqueMemoria(CCerebroIA* cerebro) {
    auto* ataque = new (std::nothrow) CTacticaLanzarAtaquePunto;
    std::unique_ptr<CTactica> nueva(ataque);
    if (!ataque ||
        ataque->Init(cerebro ? cerebro->DarMundo() : nullptr,
                     cerebro ? cerebro->DarCivilizacion() : nullptr, cerebro, 0, 0) != 0) {
        return nullptr;
    }
    return nueva;
}

void RelevarTactica(std::unique_ptr<CTactica>* actual, std::unique_ptr<CTactica> nueva) {
    CLista<int32_t> tropas;
    (*actual)->GetTropas(&tropas);
    // Both pointers must hold a tactic. The new one has the troops and is running before the
    // assignment destroys the old one.
    nueva->AnyadirTropas(&tropas, nullptr);
    nueva->Start();
    *actual = std::move(nueva);
}
