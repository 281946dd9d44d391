// Built-ins for the mission's objectives: the script adds and removes objectives, each keyed by
// the number of the handle that names it, marks them completed, failed or pending, tells the
// player the list changed, and asks whether any is still open. The list belongs to the game mode;
// a world without one (headless, or before a game) leaves them without effect.
#include "base/TablaTextos.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace {

// Notices go to the chat list as this kind, without a sender.
constexpr int32_t kTipoMensajeAviso = 4;
constexpr int32_t kVozObjetivoCumplido = 7;
constexpr int32_t kVozObjetivosCambiados = 8;

IModoJuego* DarModo(const CEntornoScriptJuego& entorno) {
    CMundo* mundo = entorno.DarMundo();
    return mundo ? mundo->DarModoJuego() : nullptr;
}

CListaObjetivos* DarLista(const CEntornoScriptJuego& entorno) {
    IModoJuego* modo = DarModo(entorno);
    return modo ? modo->DarListaObjetivos() : nullptr;
}

// The first argument's handle; null for a missing argument, NULL or another type.
const CHandle* HandleObjetivo(const CValorScript* argumentos, int cuenta) {
    return cuenta > 0 && argumentos[0].DarTipo() == SCRIPT_HANDLE ? argumentos[0].DarHandle()
                                                                  : nullptr;
}

// The localized text of the key to the interface's notices, and the voice cue.
void Avisar(const CEntornoScriptJuego& entorno, const char* clave, int32_t voz) {
    IModoJuego* modo = DarModo(entorno);
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (!interfaz) {
        return;
    }
    interfaz->AnyadirMensajeChat(kTipoMensajeAviso, u"", DarTexto(clave), nullptr);
    interfaz->TocarVoz(voz);
}

// Sets the state of the objective the first argument names; false when nothing changed.
bool PonerEstado(const CEntornoScriptJuego& entorno, const CValorScript* argumentos, int cuenta,
                 int32_t estado) {
    CListaObjetivos* lista = DarLista(entorno);
    const CHandle* handle = HandleObjetivo(argumentos, cuenta);
    return lista && handle && lista->PonerEstado(handle->DarNumero(), estado);
}

}  // namespace

int CEntornoScriptJuego::AgregarObjetivoMision(CValorScript*, CValorScript* argumentos,
                                               int cuenta) {
    CListaObjetivos* lista = DarLista(*this);
    const CHandle* handle = HandleObjetivo(argumentos, cuenta);
    const char* clave = TextoArgumento(argumentos, cuenta, 1);
    if (lista && handle && clave) {
        lista->Agregar(handle->DarNumero(), clave);
    }
    return 0;
}

int CEntornoScriptJuego::EliminarObjetivoMision(CValorScript*, CValorScript* argumentos,
                                                int cuenta) {
    CListaObjetivos* lista = DarLista(*this);
    if (const CHandle* handle = HandleObjetivo(argumentos, cuenta); lista && handle) {
        lista->Eliminar(handle->DarNumero());
    }
    return 0;
}

int CEntornoScriptJuego::IndicarObjetivoCumplido(CValorScript*, CValorScript* argumentos,
                                                 int cuenta) {
    if (PonerEstado(*this, argumentos, cuenta, OBJETIVO_CUMPLIDO)) {
        Avisar(*this, "LTEXT_AVISO_OBJECTIVE_COMPLETE", kVozObjetivoCumplido);
    }
    return 0;
}

int CEntornoScriptJuego::IndicarObjetivoFracasado(CValorScript*, CValorScript* argumentos,
                                                  int cuenta) {
    PonerEstado(*this, argumentos, cuenta, OBJETIVO_FRACASADO);
    return 0;
}

int CEntornoScriptJuego::IndicarObjetivoPendiente(CValorScript*, CValorScript* argumentos,
                                                  int cuenta) {
    PonerEstado(*this, argumentos, cuenta, OBJETIVO_PENDIENTE);
    return 0;
}

int CEntornoScriptJuego::ObjetivosMisionCambiados(CValorScript*, CValorScript*, int) {
    if (DarLista(*this)) {
        Avisar(*this, "LTEXT_AVISO_OBJECTIVES_CHANGED", kVozObjetivosCambiados);
    }
    return 0;
}

int CEntornoScriptJuego::HayObjetivosPendientes(CValorScript* resultado, CValorScript*, int) {
    const CListaObjetivos* lista = DarLista(*this);
    resultado->PonerBool(lista && lista->HayPendientes());
    return 0;
}
