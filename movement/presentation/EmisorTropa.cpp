/*
 * Turns a troop's events into sound states and keeps the sounds in step with the troop on each
 * tick. The event methods go through CambiarSonido, CombatirForzado or PonerEstado, which swap the
 * state loop and store the new state. Actualizar then corrects the state's loop first and the
 * records second, so a loop changed in a tick is matched to visibility and position in that same
 * tick. The owner comes from AsignarDuenyo or, on loading, from the context.
 */
#include "movement/presentation/EmisorTropa.h"

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefUnidad.h"
#include "orders/Aleatorio.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/NombresInternos.h"

namespace {

// The close fight the troop's attack behaviour reports.
bool EnCuerpoACuerpo(const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    return comportamiento && comportamiento->EnCuerpoACuerpo();
}

}  // namespace

int32_t EsperaGrito(int32_t aleatorio) {
    // The product runs from 0 to about -20 and is cut toward zero before the subtraction: a draw
    // of 0 gives 10, and 16384 gives -10.0003, cut to -10, so 20.
    return 10 - static_cast<int32_t>(static_cast<float>(aleatorio) * (1.0f / 32767.0f) * -20.0f);
}

CEmisorTropa::~CEmisorTropa() {
    End();
}

void CEmisorTropa::AsignarDuenyo(CTropa* tropa) {
    // The owner is set before Init. The wait of 0 makes the first cry fall on the second tick of
    // close fighting: the first only lowers it to -1.
    pDuenyo = tropa;
    (void)Init();
    bCombateCuerpo = 0;
    nUnidadesSonido = 0;
    nEsperaGrito = 0;
}

void CEmisorTropa::End() {
    if (EstaInicializado()) {
        QuitarTodos();
    }
    CEmisorSonidos::End();
}

CTropa* CEmisorTropa::DarTropa() const {
    // The cast holds because this class stores nothing but a CTropa in pDuenyo.
    return static_cast<CTropa*>(pDuenyo);
}

int32_t CEmisorTropa::DarNumUnidades() const {
    const CTropa* tropa = DarTropa();
    return tropa ? tropa->DarUnidades().DarNumElementos() : 0;
}

bool CEmisorTropa::Corriendo() const {
    const CTropa* tropa = DarTropa();
    return tropa && (tropa->DarFlags() & FLAG_TROPA_CORRIENDO) != 0;
}

void CEmisorTropa::Reproducir(uint32_t codigo, int32_t valor, int32_t opciones, float volumen) {
    AnyadirSonido(codigo, DarPosicionDuenyo(), valor, opciones, EsVisible(), volumen);
}

void CEmisorTropa::CambiarSonido(uint32_t codigo, int32_t estado, bool forzado) {
    if (estado == DarEstado() && !forzado) {
        return;
    }
    // The old loop goes first, since the new one carries the same option bit and would be removed
    // with it. The state is stored last because PonerEstado still needs the old one.
    QuitarSonidos(OPCION_SONIDO_ESTADO);
    if (codigo != 0) {
        Reproducir(codigo, estado, OPCION_SONIDO_ESTADO, 1.0f);
    }
    PonerEstado(estado);
}

void CEmisorTropa::PonerEstado(int32_t estado) {
    // The halt must be sounded before the new state is stored: the kinds read the old one to
    // choose between the walking and the running halt. Going from walking to running sounds none.
    if (EsMarchaSonido(DarEstado()) && !EsMarchaSonido(estado)) {
        TerminarSonidoMarcha();
    }
    CEmisorSonidosTropa::PonerEstado(estado);
}

void CEmisorTropa::Parar() {
    if (DarEstado() != SONIDO_QUIETA) {
        // Only the state loop is dropped; the intensity loop has its own bit and plays on.
        QuitarSonidos(OPCION_SONIDO_ESTADO);
        PonerEstado(SONIDO_QUIETA);
    }
}

void CEmisorTropa::EmpezarMarcha() {
    if (!EsMarchaSonido(DarEstado())) {
        EmpezarSonidoMarcha(false);
    }
}

void CEmisorTropa::EmpezarSonidoMarcha(bool /*forzado*/) {
    // The state is left alone here; the override in CEmisorTropaTipo sets it and then calls this
    // to store the count that ActualizarEstado compares.
    nUnidadesSonido = DarNumUnidades();
}

void CEmisorTropa::Morir() {
    if (DarEstado() != SONIDO_DESTRUIDA) {
        QuitarTodos();
        PonerEstado(SONIDO_DESTRUIDA);
    }
}

void CEmisorTropa::Construir() {
    CambiarSonido(CodigoSonido("TCTR"), SONIDO_CONSTRUYENDO, false);
}

void CEmisorTropa::Reparar() {
    CambiarSonido(CodigoSonido("TRPR"), SONIDO_REPARANDO, false);
}

void CEmisorTropa::TareaTRZR() {
    CambiarSonido(CodigoSonido("TRZR"), SONIDO_TAREA, false);
}

void CEmisorTropa::TareaTLRD(int32_t numero) {
    // Cues 1 to 8 become states 7 to 14, just below SONIDO_CARGANDO at 15. They share one code,
    // but a different number is a different state and so restarts the loop.
    if (numero >= 1 && numero <= 8) {
        CambiarSonido(CodigoSonido("TLRD"), SONIDO_HABILIDAD + numero - 1, false);
    }
}

void CEmisorTropa::PuenteTorre() {
    CambiarSonido(CodigoSonido("TABP"), SONIDO_PUENTE_TORRE, false);
}

void CEmisorTropa::GolpePuerta() {
    if (EsVisible()) {
        TocarEnDuenyo("TGLP");
    }
}

void CEmisorTropa::SoltarFamiliar() {
    const CTropa* tropa = DarTropa();
    const char* base = tropa && tropa->DarDefUnidad() ? tropa->DarDefUnidad()->base : nullptr;
    if (!EsVisible() || !base) {
        return;
    }
    // The comparison is by pointer, so the unit type's base must be an interned name. Options of 0
    // let ActualizarRegistros drop the record once the sound has ended.
    if (base == NombreInterno("HALCON")) {
        Reproducir(CodigoSonido("UHGT"), DarEstado(), 0, 1.0f);
    } else if (base == NombreInterno("LOBO_SCOUT")) {
        Reproducir(CodigoSonido("ULGT"), DarEstado(), 0, 1.0f);
    }
}

void CEmisorTropa::CombatirForzado(bool cuerpoACuerpo, bool forzado) {
    const bool enCombate = DarEstado() == SONIDO_COMBATE;
    // The opening cue sounds on entering close combat, from another state or from ranged combat,
    // so the old state and flag must be read before they are overwritten below.
    if (cuerpoACuerpo && (!enCombate || cuerpoACuerpo != DarCombateCuerpo()) && EsVisible()) {
        TocarEnDuenyo("TGCB");
    }
    if (!enCombate || forzado) {
        if (cuerpoACuerpo) {
            Reproducir(CodigoSonido("TCBT"), SONIDO_COMBATE, OPCION_SONIDO_ESTADO, 1.0f);
        }
        PonerEstado(SONIDO_COMBATE);
    }
    bCombateCuerpo = cuerpoACuerpo ? 1 : 0;
    // Ranged combat has no loop, but the state stays SONIDO_COMBATE so that PasoCombate keeps
    // watching for the close fight.
    if (!cuerpoACuerpo && DarEstado() == SONIDO_COMBATE) {
        QuitarSonidos(OPCION_SONIDO_ESTADO);
    }
}

void CEmisorTropa::Actualizar() {
    ActualizarEstado();
    ActualizarRegistros();
}

void CEmisorTropa::ActualizarEstado() {
    switch (DarEstado()) {
        case SONIDO_ANDANDO:
            // Forced, because the state may stay the same while the code changes: infantry falling
            // from 16 to 15 soldiers goes from "TLA4" to "TLA3".
            if (DarNumUnidades() != nUnidadesSonido || Corriendo()) {
                EmpezarSonidoMarcha(true);
            }
            break;
        case SONIDO_CORRIENDO:
            if (DarNumUnidades() != nUnidadesSonido || !Corriendo()) {
                EmpezarSonidoMarcha(true);
            }
            break;
        case SONIDO_COMBATE:
            PasoCombate(EnCuerpoACuerpo(DarTropa()));
            break;
        default:
            break;
    }
}

void CEmisorTropa::PasoCombate(bool cuerpoACuerpo) {
    if (cuerpoACuerpo != DarCombateCuerpo()) {
        CombatirForzado(cuerpoACuerpo, true);
    }
    // The wait also runs down outside close combat, so a long ranged fight lets the first close
    // tick cry at once. A wait of 10 takes eleven ticks to reach -1, and the cry comes on the
    // twelfth.
    if (!cuerpoACuerpo || nEsperaGrito >= 0) {
        nEsperaGrito--;
        return;
    }
    GritarBatalla();
}

void CEmisorTropa::GritarBatalla() {
    // Without a soldier or a fitting emitter the cry is skipped, but the next wait is still drawn.
    const CTropa* tropa = DarTropa();
    CUnidad* unidad = tropa ? tropa->DarUnidadAleatoria() : nullptr;
    auto* emisor = unidad ? dynamic_cast<CEmisorSonidosTropa*>(unidad->DarEmisor()) : nullptr;
    if (emisor) {
        emisor->GritoAtaque();
    }
    // The wait comes from the game generator, so every peer draws alike.
    nEsperaGrito = EsperaGrito(Aleatorio());
}

void CEmisorTropa::ActualizarRegistros() {
    const bool visible = EsVisible();
    const TVector2D posicion = DarPosicionDuenyo();
    TNodoLista<TRegistroSonido*>* nodo = DarRegistrosPropios().DarCabeza();
    while (nodo) {
        TRegistroSonido* registro = nodo->elemento;
        if (registro->reproduciendo && !visible) {
            // Qualified because this class's own Parar() hides the inherited one. The record
            // itself stays, with its handle cleared, so the sound can start again.
            CEmisorSonidos::Parar(registro->sonido);
            registro->sonido = 0;
            registro->reproduciendo = 0;
        } else if (!registro->reproduciendo && visible) {
            ReproducirRegistro(registro, posicion);
        } else if ((registro->mascara & (OPCION_SONIDO_ESTADO | OPCION_SONIDO_INTENSIDAD)) == 0 &&
                   (!gestor || gestor->HaTerminado(registro->sonido))) {
            // One-shot records end here, while loops are exempt. The walk goes on from the
            // returned node, as the removed one must not be read.
            nodo = QuitarRegistro(nodo);
            continue;
        }
        nodo = nodo->siguiente;
    }
    MoverSonidos();
}

int CEmisorTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CEmisorSonidosTropa::Serializar(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    bool combate = bCombateCuerpo != 0;
    // The first failure ends the chain. The flag passes through a local bool because the member is
    // a uint8_t.
    if (SaltarBloqueArchivo(archivo) != 0 || archivo->SerializarMarca() != 0 || archivo->SerializarBool(&combate) != 0 ||
        archivo->SerializarEntero32(&nUnidadesSonido) != 0 ||
        archivo->SerializarEntero32(&nEsperaGrito) != 0 || archivo->SerializarMarca() != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        bCombateCuerpo = combate ? 1 : 0;
        pDuenyo = contexto->DarTropa();
    }
    return SaltarBloqueArchivo(archivo);
}
