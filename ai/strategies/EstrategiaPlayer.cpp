/*
 * Steps the tactics that scripts attach to the human side and rebuilds that side after a load. An
 * update counts itself and walks the tactic list without calling the base update. A load reads the
 * record first, then runs Init, sets the civilization and the count, and only then builds the
 * brain, which is made from both the world and the civilization.
 */
#include "ai/strategies/EstrategiaPlayer.h"

#include <new>

#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "map/IRenderContext.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Where and in which colour the debug line goes.
constexpr int32_t kXTextoDebug = 0;
constexpr int32_t kYTextoDebug = 300;
constexpr uint32_t kColorTextoDebug = 0xFFFFFFFF;

}  // namespace

int CEstrategiaPlayer::Init(CMundo* nuevoMundo) {
    End();
    // The civilization is cleared here, so the caller must set it again before IniciarCerebro, as
    // Serializar does.
    PonerCivilizacion(nullptr);
    PonerMundo(nuevoMundo);
    VaciarTacticas();
    PonerInicializada(true);
    return 0;
}

// The objectives a script gave it go with the brain.
void CEstrategiaPlayer::End() {
    VaciarTacticas();
    CEstrategia::End();
}

void CEstrategiaPlayer::IniciarCerebro() {
    LiberarCerebro();
    auto* nuevo = new (std::nothrow) CCerebroIA(this, DarMundo());
    // A failed allocation gives null instead of throwing; PonerCerebro then receives null.
    if (nuevo) {
        (void)nuevo->Init(DarMundo(), DarCivilizacion(), this, false);
    }
    PonerCerebro(nuevo);
}

// The count moves and the tactics the script gave it take their step.
void CEstrategiaPlayer::Update() {
    SumarUpdate();
    ActualizarTacticas();
}

void CEstrategiaPlayer::DibujarDebug(IRenderContext* contexto, const TVector2D*) {
    const CMundo* mundo = DarMundo();
    if (contexto && mundo && DarCivilizacion() &&
        mundo->DarCivilizacionLocal() == DarCivilizacion()) {
        contexto->ImprimirTexto(kXTextoDebug, kYTextoDebug, kColorTextoDebug, "EstrategiaPlayer");
        DibujarTacticas(contexto);
    }
}

int CEstrategiaPlayer::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The count waits in a local until the whole record has been read, so a failed load returns
    // before Init and leaves the strategy's state as it was.
    int32_t cuenta = DarNumUpdates();
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        (void)Init(contexto->DarMundo());
        PonerCivilizacion(contexto->DarCivilizacion());
        PonerNumUpdates(cuenta);
        IniciarCerebro();
    }
    return resultado;
}
