/*
 * Runs a gate that works by itself: a countdown in the update leads to a check of nearby troops,
 * which asks for opening or closing. Opening takes effect at its start, closing only when the
 * animation ends, so the open byte stays 1 and the cells stay off the map while the gate closes.
 * The open byte and the animation state together decide which requests are accepted. A change of
 * the byte is passed on to the civilizations and the players' view records, and troops close by
 * work out their vision again.
 */
#include "structures/Puerta.h"

#include <cmath>

#include "base/Archivo.h"
#include "defs/DefEstructura.h"
#include "map/AccesoFortaleza.h"
#include "map/Fortaleza.h"
#include "movement/MovimientoTropa.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IGestorEfectos.h"
#include "world/IObjetoGraficoConMemoria.h"
#include "world/Mundo.h"

namespace {

// Also the highest countdown accepted when loading a save.
constexpr int32_t kTicksComprobacion = 7;
// Troops are looked for in the sectors this radius touches; those farther than kDistancia2Paso
// (squared) are passed over, a large troop measured 3 units nearer.
constexpr float kRadioPaso = 5.0f;
constexpr float kDistancia2Paso = 16.0f;
// Taken off the squared distance, not the distance: a large troop passes the 16 limit up to a real
// square of 25, so it is noticed at 5 units instead of 4.
constexpr float kDescuentoTropaGrande = 9.0f;
// Within this squared distance a closed gate stops a troop that may not pass.
constexpr float kDistancia2Parada = 4.0f;
constexpr float kDistanciaAproximacion = 2.0f;
constexpr const char* kAnimacionAbrir = "ABRIR";
// Troops this near see again when the gate opens or closes.
constexpr float kRadioVision = 10.0f;
constexpr int32_t kPrioridadFuegoPuerta = 75;

}  // namespace

bool FortalezaHostilPara(const CFortaleza* fortaleza, const CCivilizacion* civilizacion) {
    if (!fortaleza || fortaleza->duenyo == -1) {
        return false;
    }
    // With an owned fortress, a null civilization counts as hostile.
    return !civilizacion || !JugadoresAliados(fortaleza->duenyo, civilizacion->DarJugador());
}

int CPuerta::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                  const char* nombre, CMundo* mundo, bool cargarModelo) {
    const int resultado =
        CEstructura::Init(posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    abierta = 0;
    PonerTipoEstructura(PUERTA);
    cuentaAtras = kTicksComprobacion;
    animacionPuerta = REPOSO;
    // The views copy the open byte, so they are refreshed only after it has been reset.
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    return resultado;
}

int CPuerta::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                  const char* nombre, CMundo* mundo, CFortaleza* nuevaFortaleza) {
    // Set before the other Init, so the fortress is already in place while that one runs.
    fortaleza = nuevaFortaleza;
    return Init(posicion, angulo, nombreDefinicion, nombre, mundo, true);
}

// --- the passage check ---

void CPuerta::Actualizar() {
    CEstructura::Actualizar();
    // A gate with no life left makes no more checks, so nothing here closes it again.
    if (DarVida() <= 0) {
        return;
    }
    // From 7, the seventh call reaches 0 and checks. A loaded count of 0 is not lowered below
    // zero; it checks on this same call.
    if (cuentaAtras != 0) {
        cuentaAtras--;
    }
    if (cuentaAtras == 0) {
        cuentaAtras = kTicksComprobacion;
        ComprobarPaso();
    }
}

void CPuerta::ComprobarPaso() {
    CMapaLogico* mapa = DarMapa();
    if (!mapa) {
        return;
    }
    CListaEntes lista;
    mapa->BuscarTropasEnRadio(DarPosicion2D(), &lista, kRadioPaso);
    // A closing gate still counts as open here, so a troop lingering within reach turns it back to
    // opening.
    const bool abierta0 = abierta != 0;
    bool pedida = false;
    // The walk ends at the first request; troops later in the list are neither asked nor halted
    // this time.
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado() && !pedida; it.Siguiente()) {
        CTropa* tropa = it.DarElemento()->ComoTropa();
        pedida = tropa && PideAbrir(tropa, abierta0);
    }
    lista.Init();
    if (pedida) {
        Abrir();
    } else {
        Cerrar();
    }
}

// Decides in steps: out of reach, no; inside the fortress, yes if the gate is open already or the
// troop is leaving; outside and not heading in, only keeps an open gate open; heading in, yes only
// with an allied fortress. Alliance is asked only of troops heading in.
bool CPuerta::PideAbrir(CTropa* tropa, bool abierta0) const {
    // A troop on a wall section walks above the gate, and a flying one over it.
    if (tropa->TieneCamino() || tropa->EsVoladora()) {
        return false;
    }
    float d2 = tropa->DarPosicion2D().Diferencia(DarPosicion2D()).ModuloCuadrado();
    if (EsTropaGrande(tropa)) {
        d2 -= kDescuentoTropaGrande;
    }
    if (d2 > kDistancia2Paso) {
        return false;
    }
    if (EnEstaFortaleza(tropa->DarPosicion2D())) {
        return abierta0 || VaHaciaFuera(tropa);
    }
    if (!VaHaciaDentro(tropa)) {
        return abierta0;
    }
    if (tropa->TieneFortalezaAliada()) {
        return true;
    }
    // The large-troop discount is already in d2, so such a troop is halted up to a real square of
    // 13, about 3.6 units. An open gate halts nobody; the troop just doesn't count as a reason to
    // stay open.
    if (!abierta0 && d2 <= kDistancia2Parada) {
        tropa->DarControl().AnularOrden();
    }
    return false;
}

bool CPuerta::EnEstaFortaleza(const TVector2D& punto) const {
    // Without the null test, a gate with no fortress would match points that lie in none, since
    // null equals null.
    return fortaleza && DarMapa() && DarMapa()->DarFortalezaEnPunto(punto) == fortaleza;
}

bool CPuerta::VaHaciaDentro(const CTropa* tropa) const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // A troop that isn't carrying out a move counts as not heading in, whatever route it holds.
    if (tropa->DarControl().DarEstado() != ESTADO_MOVER || !movimiento) {
        return false;
    }
    // The stop after the next one when the route has any, else where the troop is going.
    const TVector2D punto = movimiento->ContarTramosPendientes() >= 1
                                ? movimiento->DarPuntoParada(1)
                                : *movimiento->DarDestino();
    return EnEstaFortaleza(punto);
}

// Unlike the inward test, this looks at the final destination and needs at least one pending leg,
// so a troop crossing its own fortress doesn't open the gate.
bool CPuerta::VaHaciaFuera(const CTropa* tropa) const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    return tropa->DarControl().DarEstado() == ESTADO_MOVER && movimiento &&
           movimiento->ContarTramosPendientes() >= 1 && !EnEstaFortaleza(*movimiento->DarDestino());
}

// --- opening and closing ---

void CPuerta::AnimarPuerta(bool haciaAtras, int32_t modoFuego) {
    // The logical model plays it with or without a renderer, so the closing ends on the same tick
    // everywhere and the cells come back with it.
    IniciarAnimacion(nullptr, false);
    ActualizarModelo(false);
    IniciarAnimacion(kAnimacionAbrir, haciaAtras);
    IGestorEfectos* efectos = DarGestorEfectos();
    // The mode is changed only on a fire that exists; an id of 0 means none was launched.
    if (efectos && DarEfectoFuego().id != 0) {
        efectos->PonerModoEfecto(DarEfectoFuego(), modoFuego);
    }
}

void CPuerta::RevisarVisionTropas(float radio) {
    CMapaLogico* mapa = DarMapa();
    if (!mapa) {
        return;
    }
    CListaEntes lista;
    mapa->BuscarTropasEnRadio(DarPosicion2D(), &lista, radio);
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado(); it.Siguiente()) {
        if (CTropa* tropa = it.DarElemento()->ComoTropa()) {
            tropa->ActualizarVision();
        }
    }
    lista.Init();
}

void CPuerta::Abrir() {
    // Passes in two cases: closed at rest, or closing. A gate already opening, or open at rest, is
    // left alone, so repeated requests don't restart the animation.
    if (animacionPuerta != CERRANDO && (abierta != 0 || animacionPuerta != REPOSO)) {
        return;
    }
    AnimarPuerta(false, kModoFuegoPuertaAbierta);
    // The cells go at the start of the opening, so the way is free before the animation ends. The
    // vision check comes last, once cells and byte have both changed.
    DesmarcarDeMapa();
    animacionPuerta = ABRIENDO;
    CambiarAbierta(1);
    RevisarVisionTropas(kRadioVision);
}

void CPuerta::Cerrar() {
    // A request during the opening is dropped; a later check repeats it once the gate rests.
    if (abierta == 0 || animacionPuerta != REPOSO) {
        return;
    }
    AnimarPuerta(true, kModoFuegoPuertaCerrando);
    // Byte and cells stay as they are until AnimacionTerminada, which lets Abrir reverse the
    // closing.
    animacionPuerta = CERRANDO;
}

void CPuerta::AnimacionTerminada() {
    // A gate broken while it was closing stays open.
    if (animacionPuerta == CERRANDO && DarVida() > 0) {
        // The base version is called by name because the byte is still 1: this class's own would
        // pose the drawn gate fully open.
        CEstructura::PararAnimacion();
        CambiarAbierta(0);
        MarcarEnMapa();
        RevisarVisionTropas(kRadioVision);
    }
    // After an opening this is the only change, and it is what lets Cerrar act again.
    animacionPuerta = REPOSO;
}

void CPuerta::PararAnimacion() {
    // Length and speed are read before the base stops the animation.
    const CAnimacionModelo& modelo = DarModeloLogico();
    const int32_t duracion = modelo.DarNumFrames(modelo.DarIndiceAnimacion(kAnimacionAbrir));
    const float velocidad = DarVelocidadAnimacion();
    CEstructura::PararAnimacion();
    IObjetoGraficoConMemoria* grafico = VistaPorLocal() ? DarObjetoGrafico() : nullptr;
    if (grafico && abierta != 0) {
        // Holds the last frame of the opening: with 20 frames, frame 19.
        grafico->PonerAnimacion(grafico->DarIndiceAnimacion(kAnimacionAbrir), duracion - 1,
                                velocidad);
    }
}

bool CPuerta::RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) {
    (void)CEstructura::RecibirDanyo(danyo, tipoDanyo, punto);
    // Runs once, as the byte is 1 afterwards. A gate broken while closing skips it, its cells
    // being off already.
    if (DarVida() < 1 && abierta == 0) {
        DesmarcarDeMapa();
        CambiarAbierta(1);
        // Only the troops of the gate's own sector.
        RevisarVisionTropas(0.0f);
    }
    // The answer is whether the gate is down, whatever the base returned.
    return DarVida() < 1;
}

bool CPuerta::CrearEfectoFuego() {
    if (!LanzarEfectoFuego(kEfectoFuegoConHumoNegroPuerta, kPrioridadFuegoPuerta)) {
        return false;
    }
    const TDefEstructura* definicion = DarDefEstructura();
    // Without a definition the fire is still set up, with zero sizes and offsets.
    const float r = definicion ? definicion->anchoRodeo : 0.0f;
    const float x = definicion ? definicion->anchoRodeoX : 0.0f;
    const float y = definicion ? definicion->anchoRodeoY : 0.0f;
    // The number after each list is how many values it holds, 9 here and 7 for the smoke; change
    // both together.
    const TParametrosEfecto fuego = {{0.09f, 0.5f, 6.0f, 0.0f, 1.3f, 0.0f, 1.0f, x + 0.45f, y + 0.4f},
                                     9};
    const TParametrosEfecto humo = {{0.25f, 0.07f, r, 0.7f, 1.0f, x, y}, 7};
    IGestorEfectos* efectos = DarGestorEfectos();
    efectos->ConfigurarEfecto(DarEfectoFuego(), 0, fuego);
    efectos->ConfigurarEfecto(DarEfectoFuego(), 1, humo);
    efectos->RegistrarManejador(DarEfectoFuego());
    return true;
}

// --- what the players know ---

void CPuerta::CambiarAbierta(uint8_t valor) {
    // An unchanged value sends no notices.
    if (abierta == valor) {
        return;
    }
    abierta = valor;
    CMundo* mundo = DarMundo();
    const int numero = mundo ? mundo->DarCivilizaciones().DarNumElementos() : 0;
    for (int i = 0; i < numero; i++) {
        CCivilizacion* civilizacion = mundo->DarCivilizaciones()[i];
        // Civilizations whose player has no view record are told directly. Those with one hear of
        // it through the record below, and only if they see the gate now; the others keep the old
        // byte.
        if (!DarVista(civilizacion->DarJugador())) {
            civilizacion->RevisarVisionPuerta(this);
        }
    }
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        if ((DarEstadoVista(jugador) & kEstructuraVisibleAhora) != 0) {
            ActualizarVistaJugador(jugador);
        }
    }
}

void CPuerta::ActualizarVistaJugador(int jugador) {
    CEstructura::ActualizarVistaJugador(jugador);
    TVistaEstructura* vista = DarVistaPropia(jugador);
    if (!vista || vista->byteTipo == abierta) {
        return;
    }
    // Stored before the civilizations are told, so EstaAbiertaPara already gives the new answer.
    vista->byteTipo = abierta;
    CMundo* mundo = DarMundo();
    const int numero = mundo ? mundo->DarCivilizaciones().DarNumElementos() : 0;
    for (int i = 0; i < numero; i++) {
        CCivilizacion* civilizacion = mundo->DarCivilizaciones()[i];
        if (civilizacion->DarJugador() == jugador) {
            civilizacion->RevisarVisionPuerta(this);
        }
    }
}

// --- the approach point ---

void CPuerta::DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const {
    if (!punto || !quienPregunta || quienPregunta->DarTipo() != TIPO_TROPA) {
        CEstructura::DarPosicion(quienPregunta, punto, idMuralla);
        return;
    }
    if (idMuralla) {
        *idMuralla = -1;
    }
    // Being inside any fortress counts, not just the gate's own.
    const bool dentro =
        DarMapa() && DarMapa()->DarFortalezaEnPunto(quienPregunta->DarPosicion2D()) != nullptr;
    // For a gate at (10, 10) with angle 0, an asker outside is sent to (12, 10) and one inside to
    // (8, 10).
    const float d = dentro ? -kDistanciaAproximacion : kDistanciaAproximacion;
    *punto = DarPosicion2D().Sumar(CrearVector2D(d * std::cos(DarAngulo()),
                                                 d * std::sin(DarAngulo())));
}

// --- save ---

int CPuerta::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = CEstructura::Serializar(archivo, contexto);
    // The order and width of these fields are the save layout, shared by reading and writing.
    if (resultado == 0) resultado = archivo->SerializarBytes(&abierta, 1, 1);
    if (resultado == 0) resultado = archivo->SerializarEntero32(&cuentaAtras);
    if (resultado == 0) resultado = archivo->SerializarEntero32(&animacionPuerta);
    // A damaged save's values would leave a gate that never checks or never rests.
    if (resultado == 0 && (abierta > 1 || cuentaAtras < 0 || cuentaAtras > kTicksComprobacion ||
                           animacionPuerta < REPOSO || animacionPuerta > CERRANDO)) {
        resultado = 1;
    }
    SerializarRefFortaleza(archivo, contexto, &resultado, &fortaleza, contexto->DarMundo());
    // Loading the byte moves no cells, so an open gate's are taken off here. That includes one
    // saved while closing, whose byte is still 1.
    if (resultado == 0 && !archivo->Escribiendo() && abierta != 0) {
        DesmarcarDeMapa();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
