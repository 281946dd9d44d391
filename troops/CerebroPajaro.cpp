/*
 * Runs a bird from its perch to its death through a few flags and one counter. On its first tick a
 * bird without a flock gathers one and gives each member the same list, perch and exit edge. While
 * perched, the flock shares one alarm answer: the bird that updates first searches for troops and
 * hands the result to the others. An alarm starts a countdown, which leads to the take-off and
 * then to the wait for the movement to stop, when the bird leaves the flock lists and dies. Flock
 * members are kept as ids and looked up at each use, so one that is gone is passed over.
 */
#include "troops/CerebroPajaro.h"

#include "base/Archivo.h"
#include "map/MapaLogico.h"
#include "movement/Movimiento.h"
#include "movement/MovimientoCritterVolador.h"
#include "orders/Aleatorio.h"
#include "troops/Critter.h"
#include "world/Mundo.h"

namespace {

constexpr float kRadioBandada = 3.0f;
constexpr float kRadioAlarma = 4.0f;
constexpr int32_t kEsperaDespegue = 30;
constexpr float kAlturaVuelo = 5.0f;

}  // namespace

int CCerebroPajaro::Init(CCritter* nuevoCritter) {
    const int resultado = CCerebroCritter::Init(nuevoCritter);
    if (resultado != 0) {
        return resultado;
    }
    volando = alarmaComprobada = alarma = bandadaFormada = 0;
    puntoSalida = puntoPosado = TVector2D{};
    cuentaDespegue = 0;
    bordeSalida = BORDE_NINGUNO;
    bandada.Init();
    return 0;
}

void CCerebroPajaro::End() {
    bandada.Vaciar();
    CCerebroCritter::End();
}

CCerebroPajaro* CCerebroPajaro::CerebroDe(int32_t id) const {
    const CCritter* critter = BuscarCritter(id);
    return critter ? dynamic_cast<CCerebroPajaro*>(critter->DarCerebro()) : nullptr;
}

void CCerebroPajaro::Actualizar() {
    CCerebroCritter::Actualizar();
    CCritter* pajaro = DarCritter();
    if (!pajaro) {
        return;
    }
    if (!bandadaFormada) {
        FormarBandada();
    }
    // The counter is the flight's phase: above 0 it waits, at 0 it takes off, below 0 it is under
    // way. A wait of 2 goes to 1, then 0, and the third tick takes off. Despegar leaves -1, so
    // from the next tick on a bird standing still counts as arrived, even if its move order came
    // to nothing.
    if (volando) {
        if (cuentaDespegue > 0) {
            cuentaDespegue--;
        } else if (cuentaDespegue == 0) {
            Despegar();
        } else if (!EstaParado(pajaro)) {
            cuentaDespegue--;
        } else {
            Abandonar();
        }
        return;
    }
    // Needs the perch and list from FormarBandada, hence the order. A flag already set means a
    // flock mate has asked for this bird; clearing it below makes the next tick ask again.
    if (!alarmaComprobada) {
        ComprobarAlarma();
    }
    alarmaComprobada = 0;
    if (alarma) {
        volando = 1;
        cuentaDespegue = AleatorioEntero(kEsperaDespegue);
        return;
    }
    Ocultar();
}

void CCerebroPajaro::Ocultar() {
    CCritter* pajaro = DarCritter();
    pajaro->PonerVisible(false);
    pajaro->PonerFlags(pajaro->DarFlags() & ~FLAG_UNIDAD_VISIBILIDAD);
}

void CCerebroPajaro::Despegar() {
    CCritter* pajaro = DarCritter();
    const CMapaLogico* mapa = pajaro->DarMapa();
    cuentaDespegue = -1;
    puntoSalida = pajaro->DarPosicion2D();
    const float ancho = mapa ? static_cast<float>(mapa->DarAncho()) : 0.0f;
    const float alto = mapa ? static_cast<float>(mapa->DarAlto()) : 0.0f;
    // Starting from the bird's own position, one coordinate is replaced, so it flies straight at
    // the edge: from (10, 40) with BORDE_X_CERO it heads for (0, 40).
    switch (bordeSalida) {
    case BORDE_Z_LEJANO: puntoSalida.z = alto; break;
    case BORDE_Z_CERO: puntoSalida.z = 0.0f; break;
    case BORDE_X_LEJANO: puntoSalida.x = ancho; break;
    case BORDE_X_CERO: puntoSalida.x = 0.0f; break;
    default: break;
    }
    (void)pajaro->OrdenMover(puntoSalida, kSobreSuelo);
    // Asked for after the move order, so the height goes to the movement the bird has by then; one
    // of another type gets none.
    if (auto* vuelo = dynamic_cast<CMovimientoCritterVolador*>(pajaro->DarMovimientoBase())) {
        vuelo->PonerAltura(kAlturaVuelo);
    }
    pajaro->PonerFlags(pajaro->DarFlags() | FLAG_UNIDAD_VISIBILIDAD);
}

void CCerebroPajaro::Abandonar() {
    CCritter* pajaro = DarCritter();
    for (auto* nodo = bandada.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Its own list is the one being walked, so nothing is removed from it here.
        CCerebroPajaro* otro = nodo->elemento == pajaro->DarHandle() ? nullptr
                                                                     : CerebroDe(nodo->elemento);
        if (otro) {
            otro->bandada.QuitarNodo(otro->bandada.Buscar(pajaro->DarHandle()));
        }
    }
    pajaro->PonerVida(0);
}

void CCerebroPajaro::FormarBandada() {
    CCritter* pajaro = DarCritter();
    CMundo* mundo = DarMundoCritter();
    // The list is both result and work queue: birds added during the walk are searched from later,
    // and the membership test below keeps a bird from joining twice, so the walk ends.
    CLista<int32_t> miembros;
    (void)miembros.Anyadir(pajaro->DarHandle());
    // Each member reached is searched from in turn, in the order they joined.
    for (auto* alcanzado = miembros.DarCabeza(); alcanzado && mundo;
         alcanzado = alcanzado->siguiente) {
        const CCritter* desde = BuscarCritter(alcanzado->elemento);
        for (auto* nodo = mundo->DarCritters().DarCabeza(); desde && nodo;
             nodo = nodo->siguiente) {
            const CCritter* otro = nodo->elemento;
            const auto* suyo = dynamic_cast<const CCerebroPajaro*>(otro->DarCerebro());
            if (otro->DarDefUnidad() != pajaro->DarDefUnidad() || !suyo || suyo->bandadaFormada ||
                miembros.Buscar(otro->DarHandle())) {
                continue;
            }
            // Measured from the member reached, not from the first bird: with birds at x 0, 2.5
            // and 5 the third joins through the second. Exactly 3 still joins.
            const TVector2D lejos = otro->DarPosicion2D().Diferencia(desde->DarPosicion2D());
            if (lejos.ModuloCuadrado() <= kRadioBandada * kRadioBandada) {
                (void)miembros.Anyadir(otro->DarHandle());
            }
        }
    }
    TVector2D suma;
    // Birds without life stay members but do not shift the perch; with none alive the bird's own
    // position serves and the division by zero is avoided.
    int vivos = 0;
    for (auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CCritter* miembro = BuscarCritter(nodo->elemento);
        if (miembro && miembro->DarVida() > 0) {
            suma = suma.Sumar(miembro->DarPosicion2D());
            vivos++;
        }
    }
    const TVector2D posado = vivos > 0 ? suma.Escalar(1.0f / static_cast<float>(vivos))
                                       : pajaro->DarPosicion2D();
    const CMapaLogico* mapa = pajaro->DarMapa();
    const float ancho = mapa ? static_cast<float>(mapa->DarAncho()) : 0.0f;
    const float alto = mapa ? static_cast<float>(mapa->DarAlto()) : 0.0f;
    // In the order of the BORDE_ numbers, since the index becomes the edge. On a 100 by 100 map a
    // perch at (30, 80) gives 20, 80, 70, 30, so edge 0; on a tie the lower number stays.
    const float distancias[] = {alto - posado.z, posado.z, ancho - posado.x, posado.x};
    int32_t borde = BORDE_Z_LEJANO;
    for (int32_t i = 1; i < 4; i++) {
        if (distancias[i] < distancias[borde]) {
            borde = i;
        }
    }
    for (auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CCerebroPajaro* miembro = CerebroDe(nodo->elemento);
        if (miembro && !miembro->bandadaFormada) {
            miembro->RecibirBandada(miembros, posado, borde);
        }
    }
}

// Each bird fills a list of its own, because members later remove ids from one another's lists
// separately.
void CCerebroPajaro::RecibirBandada(const CLista<int32_t>& miembros, const TVector2D& posado,
                                    int32_t borde) {
    bandada.Init();
    for (auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)bandada.Anyadir(nodo->elemento);
    }
    puntoPosado = posado;
    bordeSalida = borde;
    bandadaFormada = 1;
}

// Measures from the shared perch rather than from the asking bird, so the answer does not depend
// on who asks. A troop at exactly 4 raises no alarm, and without a map there is none.
void CCerebroPajaro::ComprobarAlarma() {
    CMapaLogico* mapa = DarCritter()->DarMapa();
    bool hay = false;
    if (mapa) {
        CListaEntes tropas;
        mapa->BuscarTropasEnRadio(puntoPosado, &tropas, kRadioAlarma);
        for (auto* nodo = tropas.DarCabeza(); nodo && !hay; nodo = nodo->siguiente) {
            hay = nodo->elemento->DarPosicion2D().Diferencia(puntoPosado).ModuloCuadrado() <
                  kRadioAlarma * kRadioAlarma;
        }
    }
    RecibirAlarma(hay);
    for (auto* nodo = bandada.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CCerebroPajaro* miembro = CerebroDe(nodo->elemento)) {
            miembro->RecibirAlarma(hay);
        }
    }
}

// The order of the transfers is the save format. A null archive makes the base return 1, and no
// later step then touches it, as each tests the result first.
int CCerebroPajaro::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CCerebroCritter::Serializar(archivo, contexto);
    Pasar(archivo, &resultado, &volando);
    Pasar(archivo, &resultado, &puntoSalida);
    Pasar(archivo, &resultado, &alarmaComprobada);
    Pasar(archivo, &resultado, &alarma);
    Pasar(archivo, &resultado, &bandadaFormada);
    Pasar(archivo, &resultado, &cuentaDespegue);
    Pasar(archivo, &resultado, &bordeSalida);
    Pasar(archivo, &resultado, &puntoPosado);
    if (resultado == 0 && archivo->SerializarListaEnteros(&bandada) != 0) {
        resultado = 1;
    }
    CerrarBloque(archivo, &resultado);
    return resultado;
}
