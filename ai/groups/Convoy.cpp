/*
 * Runs one convoy, a cart on a route with its guards, as a state machine stepped by Actualizar.
 * Init binds the parts but leaves the state undefined; IniciarRuta or Arrancar then gives the cart
 * its route and starts the forming up. Each tick drops lost troops, steps the follower, gathers
 * threats and only then decides the state, so a new enemy counts at once. Threats halt the march
 * and turn the guards to face them, and Volver takes the route up again when they are gone. The
 * follower works on this object's column, so both see the same guard records. EstaDetras stands
 * apart and orders two convoys along a route.
 */
#include "ai/groups/Convoy.h"

#include <cmath>
#include <vector>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/GrupoEscolta.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Polilinea.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/BusquedaCamino.h"
#include "movement/MovimientoTropa.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

namespace {

// A front guard turned less than this from the cart forms from where it stands.
constexpr float kGiroAlineado = 3.14159265f / 60.0f;
// A guard turned less than this towards the threat is not turned again.
constexpr float kGiroEncarar = 0.0523598763f;
// How far ahead of the cart, in front gaps, its way back to the route is looked for.
constexpr float kAlcanceRetorno = 1.5f;
// Attitudes the archers take when formed: offensive, or defensive once the cart is lost.
constexpr int32_t kArquerosOfensivos = 0;
constexpr int32_t kArquerosDefensivos = 1;

// DarNombreEstado indexes this by the state's value, so the order must match the enum's.
const char* const kNombresEstado[] = {
    "ST_UNDEFINED", "ST_COLOCACION", "ST_PARADO",
    "ST_DESTRUIDO", "ST_CUSTODIANDO", "ST_DEFENDIENDO",
};

// The troop takes the first formation of its type with the flag, unless it has it already.
void CambiarFormacion(CTropa* tropa, uint32_t flag) {
    // The lookup only reads the shared definition.
    auto* tipo = const_cast<TDefUnidad*>(tropa->DarDefUnidad());
    // Without a definition or a formation that has the flag, the troop keeps the formation it has.
    const CDefFormacion* formacion = tipo ? tipo->BuscarFormacionConFlags(flag) : nullptr;
    if (formacion && formacion != tropa->DarFormacion()) {
        (void)tropa->OrdenFormacion(formacion);
    }
}

// Both state and substate must be quiet, so Perseguir does not give a new move to a troop still
// busy with something.
bool EnReposo(const CTropa& tropa) {
    const CControlTropa& control = tropa.DarControl();
    return control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO;
}

// Where a point projects on the polyline, as (segment, parameter) to order points along it.
bool Proyectar(const TVector2D& punto, const CLista<TVector2D>& polilinea,
               TPuntoPolilinea* proyeccion) {
    return PuntoMasCercanoEnPolilinea(punto, &polilinea, proyeccion);
}

}  // namespace

// --- life cycle ---

void CConvoy::Reiniciar() {
    mundo = nullptr;
    cerebro = nullptr;
    estado = ST_CONVOY_UNDEFINED;
    idCarro = -1;
    ruta = nullptr;
    cuentaPersecucion = 0;
    arranqueDirecto = false;
}

int CConvoy::Init(CMundo* nuevoMundo, CCerebroIA* nuevoCerebro, int32_t nuevoCarro,
                  const CLista<int32_t>* guardias, CRuta* nuevaRuta) {
    End();
    Reiniciar();
    // The AI brain is not checked here; this code only hands it to the tests for archers and
    // pikemen.
    if (!nuevoMundo || nuevoCarro == -1 || !guardias || !guardias->EstaInicializada() ||
        !nuevaRuta) {
        return 1;
    }
    amenazas.Iniciar();
    // The column comes first because the follower is bound to it. A list of more than two guards
    // fails the whole call instead of being cut short.
    if (columna.Init(nuevoMundo, nuevoCarro) != 0 || seguidor.Init(nuevoMundo, &columna) != 0 ||
        guardias->DarNumElementos() > kMaxGuardiasConvoy) {
        return 1;
    }
    idCarro = nuevoCarro;
    mundo = nuevoMundo;
    cerebro = nuevoCerebro;
    ruta = nuevaRuta;
    // The cart can be used without a null check because columna.Init has just found it alive. Its
    // speed becomes the base and current speed of every guard.
    const CMovimientoTropa* movimiento = DarCarro()->DarMovimiento();
    const float velocidad = movimiento ? movimiento->DarVelocidad() : 0.0f;
    for (const auto* nodo = guardias->DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Dead guards are passed over without failing. With the list 12 (dead), 15, guard 15 is
        // added first and so marches ahead.
        if (nodo->elemento == -1 || !BuscarTropaViva(mundo, nodo->elemento)) {
            continue;
        }
        TGuardiaConvoy guardia;
        guardia.idTropa = nodo->elemento;
        guardia.velocidadBase = velocidad;
        guardia.velocidadActual = velocidad;
        (void)columna.AnyadirGuardia(guardia);
    }
    activo = true;
    return 0;
}

void CConvoy::End() {
    // A second call, or one on a convoy that is not active, does nothing.
    if (!activo) {
        return;
    }
    seguidor.Liberar();
    amenazas.Liberar();
    columna.End();
    seguidor.End();
    activo = false;
}

const char* CConvoy::DarNombreEstado() const {
    return estado >= ST_CONVOY_UNDEFINED && estado <= ST_CONVOY_DEFENDIENDO
               ? kNombresEstado[estado]
               : "NO DEFINIDO";
}

// The cart must be alive, since it is used unchecked. On success its brain is left halted: the
// cart has its route but waits, and Decidir stays in ST_CONVOY_COLOCACION until the guards are in
// place or the brain is no longer halted.
int CConvoy::SeguirRuta(float distancia, TVector2D* punto, float* angulo, uint8_t* lejos) {
    CCerebroTropa* cerebroCarro = DarCarro()->DarCerebro();
    if (!cerebroCarro) {
        return 1;
    }
    const int resultado =
        cerebroCarro->SeguirRuta(ruta, 1, distancia, punto, angulo, lejos, 0, nullptr);
    if (resultado == 0 && !cerebroCarro->EstaDetenido()) {
        (void)cerebroCarro->Detener();
    }
    return resultado;
}

// A route that cannot be taken leaves the state as it was.
bool CConvoy::IniciarRuta() {
    if (!activo || !DarCarro() || SeguirRuta(-1.0f, nullptr, nullptr, nullptr) != 0) {
        return false;
    }
    estado = ST_CONVOY_COLOCACION;
    return true;
}

void CConvoy::Arrancar() {
    // Set even when the checks below give up. The next Recolocar, or a Volver that forms the guard
    // at once, hands it to the follower and clears it, so it acts once.
    arranqueDirecto = true;
    const CTropa* carro = activo ? DarCarro() : nullptr;
    CCerebroTropa* cerebroCarro = carro ? carro->DarCerebro() : nullptr;
    if (!cerebroCarro) {
        return;
    }
    const CTropa* delante = nullptr;
    for (int32_t i = 0; !delante && i < columna.DarNumGuardias(); i++) {
        const TGuardiaConvoy* guardia = columna.DarGuardia(i);
        delante = guardia->tipo == GUARDIA_CONVOY_DELANTE ? columna.DarTropa(*guardia) : nullptr;
    }
    // kGiroAlineado is 3 degrees. Without a live front guard the turn is set to 6, over the limit,
    // so the cart goes to its route point first. A guard 2 degrees off forms from where it stands.
    float giro = delante ? delante->DarAngulo() - carro->DarAngulo() : kGiroAlineado * 2.0f;
    // Headings of 1 and 359 degrees differ by -358, which becomes 2 here and counts as aligned.
    NormalizarAnguloPi(&giro);
    // A guard that faces elsewhere would have to wheel round the cart: the cart goes to its
    // route point first.
    cerebroCarro->PonerArranqueRuta(std::fabs(giro) > kGiroAlineado, false);
    if (SeguirRuta(-1.0f, nullptr, nullptr, nullptr) == 0) {
        estado = ST_CONVOY_COLOCACION;
    }
}

// A stopped convoy still defends itself, and the Volver that follows puts it back to forming up,
// not to stopped.
void CConvoy::Parar() {
    seguidor.Parar();
    estado = ST_CONVOY_PARADO;
}

void CConvoy::Reanudar() {
    seguidor.Reanudar();
    estado = ST_CONVOY_CUSTODIANDO;
}

void CConvoy::LimitarRecorrido(float distancia, bool forzar) {
    const CTropa* carro = activo ? DarCarro() : nullptr;
    CCerebroTropa* cerebroCarro = carro ? carro->DarCerebro() : nullptr;
    if (distancia <= 0.0f || !cerebroCarro) {
        return;
    }
    // Unless forced, the limit can only grow: with a limit of 40, a distance of 30 is ignored,
    // while 50 is taken.
    if (forzar || distancia > cerebroCarro->DarLimiteDistancia()) {
        cerebroCarro->PonerLimiteDistancia(distancia);
    }
}

// --- the tick ---

void CConvoy::Actualizar() {
    if (!activo || estado == ST_CONVOY_DESTRUIDO) {
        return;
    }
    // Refreshing first means the steps below work on records whose troops were alive at the start
    // of the tick. The changed flag lasts only until the next refresh, so it is handled right
    // away.
    columna.Refrescar();
    if (columna.EstaCambiada()) {
        ReaccionarCambio();
    }
    seguidor.Actualizar();
    BuscarAmenazas();
    Decidir();
}

void CConvoy::ReaccionarCambio() {
    // A guard lost while defending causes no regrouping during the fight; Volver clears the places
    // and they are given out again afterwards.
    const bool enMarcha = estado == ST_CONVOY_COLOCACION || estado == ST_CONVOY_PARADO ||
                          estado == ST_CONVOY_CUSTODIANDO;
    if (!enMarcha && estado != ST_CONVOY_DEFENDIENDO) {
        return;
    }
    // Losing the cart ends the convoy from any of the four states. The archers turn defensive, and
    // Actualizar does nothing more once the state is ST_CONVOY_DESTRUIDO.
    if (!DarCarro()) {
        seguidor.Parar();
        FormarArqueros(kArquerosDefensivos);
        columna.LimpiarColocados();
        estado = ST_CONVOY_DESTRUIDO;
    } else if (enMarcha) {
        // The march stops before the places are given out again, because the rear guard may now
        // have to lead.
        seguidor.Parar();
        Recolocar();
    }
}

bool CConvoy::EsArquero(const CTropa* tropa) const {
    return EsTropaArqueros(tropa, cerebro);
}

void CConvoy::FormarArqueros(int32_t actitud) {
    for (int32_t i = 0; i < columna.DarNumGuardias(); i++) {
        CTropa* tropa = columna.DarTropa(*columna.DarGuardia(i));
        // Guards that are not archers keep their formation and attitudes. Archers get exactly one
        // of the two attitudes, as the value passed can match only one constant.
        if (!tropa || !tropa->DarFormacion() || !EsArquero(tropa)) {
            continue;
        }
        CambiarFormacion(tropa, FLAG_STANDARD);
        if (CCerebroTropa* cerebroTropa = tropa->DarCerebro()) {
            (void)cerebroTropa->PonerActitudOfensiva(actitud == kArquerosOfensivos);
            (void)cerebroTropa->PonerActitudDefensiva(actitud == kArquerosDefensivos);
        }
    }
}

void CConvoy::Recolocar() {
    FormarArqueros(kArquerosOfensivos);
    // Reasignar sets the flag again only for guards it could place, so one that failed stays at 0
    // and DebeRecolocar asks for another try.
    columna.LimpiarColocados();
    columna.Reasignar();
    const CTropa* carro = DarCarro();
    seguidor.Iniciar(carro ? carro->DarAngulo() : 0.0f, arranqueDirecto);
    arranqueDirecto = false;
}

bool CConvoy::DebeRecolocar(const CTropa& carro) const {
    return EstaTropaLibre(&carro) && (columna.HayGuardiaSinColocar() ||
                                      seguidor.DarEstado() == ST_SEGUIDOR_CONVOY_INACTIVO);
}

void CConvoy::Decidir() {
    const CTropa* carro = DarCarro();
    const CCerebroTropa* cerebroCarro = carro ? carro->DarCerebro() : nullptr;
    if (!cerebroCarro) {
        return;
    }
    const bool enRuta = cerebroCarro->DarEstadoRuta() != 0;
    const bool detenido = cerebroCarro->EstaDetenido();
    switch (estado) {
        case ST_CONVOY_COLOCACION:
            // The cart's brain is already running, so there is nothing left to wait for.
            if (!detenido) {
                estado = ST_CONVOY_CUSTODIANDO;
            } else if (enRuta && EstaTropaLibre(carro)) {
                // The follower must be started before it can reach ST_SEGUIDOR_CONVOY_SIGUIENDO,
                // so an inactive follower or an unplaced guard is dealt with first.
                if (DebeRecolocar(*carro)) {
                    Recolocar();
                } else if (seguidor.DarEstado() == ST_SEGUIDOR_CONVOY_SIGUIENDO) {
                    estado = ST_CONVOY_CUSTODIANDO;
                }
            }
            break;
        case ST_CONVOY_CUSTODIANDO:
            if (enRuta && detenido && DebeRecolocar(*carro)) {
                Recolocar();
            }
            break;
        case ST_CONVOY_DEFENDIENDO:
            DecidirDefensa();
            // Leaves before the threat check below, which would otherwise call Defender on every
            // tick and overwrite the positions saved when the defence began.
            return;
        default:
            break;
    }
    // Checked after the switch, so a threat also overrides a state that changed this very tick. A
    // convoy that has not taken its route yet is still undefined and does not defend.
    if ((estado == ST_CONVOY_COLOCACION || estado == ST_CONVOY_PARADO ||
         estado == ST_CONVOY_CUSTODIANDO) &&
        amenazas.DarNumVivas() > 0) {
        Defender();
    }
}

// --- defence ---

void CConvoy::Defender() {
    // The follower stops first, then the positions are saved and the guards turned, so no march
    // order follows the turn.
    seguidor.Parar();
    columna.GuardarPosiciones();
    estado = ST_CONVOY_DEFENDIENDO;
    EncararAmenaza();
}

void CConvoy::DecidirDefensa() {
    // Two conditions end the defence: no live threat is left, and every live guard accepts orders
    // again. One guard still busy holds back the whole convoy.
    if (amenazas.DarNumVivas() > 0) {
        return;
    }
    for (int32_t i = 0; i < columna.DarNumGuardias(); i++) {
        const CTropa* tropa = columna.DarTropa(*columna.DarGuardia(i));
        if (tropa && !tropa->DarControl().AceptaOrdenes()) {
            return;
        }
    }
    // A failed return leaves the cart defending; it tries again next tick.
    (void)Volver();
}

// Every guard faces the first threat in the formation its class fights in.
void CConvoy::EncararAmenaza() {
    // Runs once, when the defence starts. If entry 0 has died since it was listed, the guards keep
    // their heading and formation.
    const CTropa* amenaza =
        amenazas.DarNumVivas() > 0 ? BuscarTropaViva(mundo, amenazas.DarAmenaza(0)->idTropa)
                                   : nullptr;
    if (!amenaza) {
        return;
    }
    for (int32_t i = 0; i < columna.DarNumGuardias(); i++) {
        CTropa* tropa = columna.DarTropa(*columna.DarGuardia(i));
        if (!tropa || !tropa->DarFormacion()) {
            continue;
        }
        // Archers plant themselves, pikemen raise their weapons and others stay in the standard
        // formation.
        uint32_t flag = FLAG_STANDARD;
        if (EsArquero(tropa)) {
            flag = FLAG_PLANTADA;
        } else if (EsTropaPiquero(tropa, cerebro)) {
            flag = FLAG_ARMAS_LEVANTADAS;
        }
        const TVector2D hacia = amenaza->DarPosicion2D().Diferencia(tropa->DarPosicion2D());
        // Heading 0 points along +x, so a threat straight along +z gives a quarter turn, about
        // 1.57.
        const float angulo = std::atan2(hacia.z, hacia.x);
        if (std::fabs(tropa->DarAngulo() - angulo) > kGiroEncarar) {
            (void)tropa->Orientar(angulo);
        }
        CambiarFormacion(tropa, flag);
        if (CCerebroTropa* cerebroTropa = tropa->DarCerebro()) {
            (void)cerebroTropa->PonerActitudDefensiva(true);
        }
    }
}

// The threats are gone: the cart takes its route again from the point ahead of it, and the
// guard forms at once unless the cart has a way to go to that point first.
int CConvoy::Volver() {
    // Decidir has already found the cart alive this tick, so it is used unchecked here.
    CCerebroTropa* cerebroCarro = DarCarro()->DarCerebro();
    if (!cerebroCarro || !cerebroCarro->DarRuta()) {
        return 0;
    }
    columna.LimpiarColocados();
    for (int32_t i = 0; i < columna.DarNumGuardias(); i++) {
        CTropa* tropa = columna.DarTropa(*columna.DarGuardia(i));
        if (tropa && tropa->DarFormacion()) {
            CambiarFormacion(tropa, FLAG_STANDARD);
        }
    }
    cerebroCarro->PonerArranqueRuta(true, false);
    TVector2D punto;
    float angulo = 0.0f;
    uint8_t lejos = 0;
    // Looks 1.5 front gaps ahead: a gap of 6.54 gives a distance of 9.81. The call fills in the
    // point, the route's angle there and whether the cart has a way to go.
    const int resultado =
        SeguirRuta(kAlcanceRetorno * columna.DarSeparacionFrontal(), &punto, &angulo, &lejos);
    if (resultado != 0) {
        return resultado;
    }
    estado = ST_CONVOY_COLOCACION;
    // When the point is far, the placed flags stay clear, and Decidir calls Recolocar once the
    // cart is free and halted on its route. When it is near, the guards line up on the route's
    // angle, not on the cart's heading.
    if (lejos == 0) {
        FormarArqueros(kArquerosOfensivos);
        columna.Reasignar();
        seguidor.Iniciar(angulo, arranqueDirecto);
        arranqueDirecto = false;
    }
    return 0;
}

// --- threats ---

void CConvoy::BuscarAmenazas() {
    const CTropa* carro = DarCarro();
    if (estado == ST_CONVOY_DESTRUIDO || !carro) {
        return;
    }
    // Old threats are purged before new ones are listed, so an enemy added this tick starts with
    // its full countdown.
    Purgar(*carro);
    AnyadirEnemigosGuardias();
    AnyadirEnemigosVision(*carro);
    Perseguir(*carro);
}

// Threats that neither fight nor attack an ally count down, and go once out of sight at 0.
void CConvoy::Purgar(const CTropa& carro) {
    // The sight radius is passed on squared: 20 goes in as 400.
    const float radio = static_cast<float>(carro.DarRadioVision());
    amenazas.Purgar(mundo, carro.DarPosicion2D(), radio * radio, carro.DarCivilizacion());
}

void CConvoy::AnyadirEnemigosGuardias() {
    // Takes only live troops not yet listed, so an enemy touching both guards gets one entry. One
    // already listed is left as it is, without a fresh countdown.
    const auto listar = [this](int32_t id) {
        if (BuscarTropaViva(mundo, id) && !amenazas.Contiene(id)) {
            amenazas.Anyadir(id, kCuentaAmenaza);
        }
    };
    for (int32_t i = 0; i < columna.DarNumGuardias(); i++) {
        const CTropa* tropa = columna.DarTropa(*columna.DarGuardia(i));
        const int32_t contactos = tropa ? NumEnemigosContactoTropa(tropa) : 0;
        for (int32_t e = 0; e < contactos; e++) {
            listar(DarEnemigoContactoTropa(tropa, e));
        }
    }
    for (int32_t i = 0; i < columna.DarNumGuardias(); i++) {
        if (const CTropa* tropa = columna.DarTropa(*columna.DarGuardia(i))) {
            listar(DarObjetivoAtaqueTropa(tropa));
        }
    }
}

void CConvoy::AnyadirEnemigosVision(const CTropa& carro) {
    std::vector<CTropa*> enemigos;
    // Searches from the cart alone; what the guards are fighting comes from
    // AnyadirEnemigosGuardias.
    BuscarEnemigosEnVisionTropa(idCarro, mundo, carro.DarCivilizacion(), &enemigos);
    for (const CTropa* enemigo : enemigos) {
        if (!amenazas.Contiene(enemigo->DarHandle())) {
            amenazas.Anyadir(enemigo->DarHandle(), kCuentaAmenaza);
        }
    }
}

// Every 22 ticks, archers go after the engaged enemies they cannot see or reach.
void CConvoy::Perseguir(const CTropa& carro) {
    if (!TocaPerseguir(&cuentaPersecucion)) {
        return;
    }
    CBusquedaCamino busqueda;
    const CMapaLogico* mapa = carro.DarMapa();
    if (!mapa || busqueda.Init(mapa) != 0) {
        return;
    }
    for (int32_t i = 0; i < columna.DarNumGuardias(); i++) {
        CTropa* tropa = columna.DarTropa(*columna.DarGuardia(i));
        // A guard with no enemy in contact is passed over before the costlier path search.
        if (!tropa || NumEnemigosContactoTropa(tropa) == 0) {
            continue;
        }
        const CTropa* enemigo = EnemigoPerseguible(*tropa, mundo, &busqueda);
        if (!enemigo || !EsArquero(tropa)) {
            continue;
        }
        const CDefFormacion* formacion = tropa->DarFormacion();
        // Planted archers are only put back into the standard formation on this turn, and
        // FormarArqueros does so for all archers of the column. The move order waits for a later
        // turn that finds the troop at rest.
        if (formacion && (formacion->flags & FLAG_PLANTADA) != 0) {
            FormarArqueros(kArquerosOfensivos);
        } else if (EnReposo(*tropa)) {
            (void)tropa->Mover(enemigo->DarPosicion2D(), 0, -1);
        }
    }
    busqueda.End();
}

// --- order of the carts ---

bool EstaDetras(const CConvoy* delante, const CConvoy* detras, CMundo* mundo) {
    if (!delante || !detras || !mundo) {
        return false;
    }
    // Both points are measured on the route ahead of the rear convoy's cart, so that cart must be
    // alive.
    const CTropa* carro = BuscarTropaViva(mundo, detras->DarIdCarro());
    CLista<TVector2D> polilinea;
    bool alFinal = false;
    TVector2D trasero;
    TVector2D delantero;
    // A polyline that the call reports as failed still serves if it has two points, enough for one
    // segment to project on.
    if (!carro ||
        !(PuntosRutaPorDelante(carro, kTramoOrdenConvoy, &polilinea, &alFinal) ||
          polilinea.DarNumElementos() >= 2) ||
        !delante->DarColumna().DarPuntoTrasero(&trasero) ||
        !detras->DarColumna().DarPuntoDelantero(&delantero)) {
        return false;
    }
    TPuntoPolilinea a;
    TPuntoPolilinea b;
    if (!Proyectar(trasero, polilinea, &a) || !Proyectar(delantero, polilinea, &b)) {
        return false;
    }
    // The segment decides first, then the parameter. A rear end on segment 3 at 0.2 has behind it
    // a front on segment 2 at 0.9, and also one on segment 3 at 0.1. Equal places give false.
    return b.inicio < a.inicio || (b.inicio == a.inicio && b.t < a.t);
}

// --- saving ---

int CConvoy::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    // A load ends and resets the convoy first. The world is set before the fields because the
    // route reference is resolved with it.
    if (cargando) {
        End();
        Reiniciar();
        mundo = MundoDeContexto(contexto);
        cerebro = contexto->DarCerebroIA();
        amenazas.Iniciar();
    }
    // The order below is the saved layout. Every step needs resultado to be still 0, so the first
    // failure stops the rest and is the value returned.
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &estado);
    SerializarSiOk32(archivo, contexto, &resultado, &idCarro);
    SerializarRefRuta(archivo, contexto, &resultado, &ruta, mundo);
    // A convoy cannot be loaded without its route; the check does not apply when writing.
    if (resultado == 0 && cargando && !ruta) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaPersecucion);
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&arranqueDirecto);
    }
    if (resultado == 0) {
        // The count goes before the entries, so a load knows how many to read.
        resultado = amenazas.SerializarNumVivas(archivo);
    }
    if (resultado == 0) {
        resultado = amenazas.SerializarEntradas(archivo);
    }
    if (resultado == 0) {
        resultado = columna.Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = seguidor.Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (cargando) {
        // Binds the follower to this object's column again after a load. The convoy becomes active
        // only if every step succeeded and the context gave a world.
        seguidor.PonerColumna(&columna);
        activo = resultado == 0 && mundo;
    }
    return resultado;
}
