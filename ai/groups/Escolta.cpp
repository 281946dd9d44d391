#include "ai/groups/Escolta.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenesIA.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/BusquedaCamino.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// How far ahead of the escorted troop, in escort radii, its way back to the route is looked for.
constexpr float kAlcanceRetorno = 1.5f;
constexpr uint32_t kColorAmenaza = 0xff00ff7f;
// The brain's route state while a route taken has not been walked yet.
constexpr int32_t kRutaEmpezando = 1;
// A route node this near (squared) to the troop is not walked to: its march starts from it.
constexpr float kRadio2EnNodo = 0.01f;

const char* const kNombresEstado[] = {
    "ST_UNDEFINED",
    "ST_DESTRUIDO",
    "ST_CUSTODIANDO",
    "ST_DEFENDIENDO_DE_LEJOS",
    "ST_DEFENDIENDE_DE_CERCA",
};

// The troop type's first formation with the flag; null without one.
const CDefFormacion* FormacionConFlag(const CTropa& tropa, uint32_t flag) {
    // The lookup only reads the shared definition.
    auto* tipo = const_cast<TDefUnidad*>(tropa.DarDefUnidad());
    return tipo ? tipo->BuscarFormacionConFlags(flag) : nullptr;
}

// Only a change: ordering the formation a troop stands in would have it form up again.
void PonerFormacion(CTropa* tropa, uint32_t flag) {
    const CDefFormacion* formacion = FormacionConFlag(*tropa, flag);
    if (formacion && formacion != tropa->DarFormacion()) {
        (void)tropa->OrdenFormacion(formacion);
    }
}

bool EstaOcioso(const CTropa& tropa) {
    const CControlTropa& control = tropa.DarControl();
    return control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO &&
           !control.DarAccion();
}

bool Reposa(const CTropa& tropa) {
    const CControlTropa& control = tropa.DarControl();
    return control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO;
}

void PonerOfensiva(CTropa* tropa, bool ofensiva) {
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        (void)cerebro->PonerActitudOfensiva(ofensiva);
    }
}

}  // namespace

// --- the base ---

int CEscoltaBase::Init(CMundo* nuevoMundo) {
    End();
    tipo = kTipoEscoltaSinIniciar;
    estado = ST_ESCOLTA_UNDEFINED;
    idEscoltado = -1;
    mundo = nullptr;
    grupo.End();
    colocacion.End();
    seguidor.End();
    if (!nuevoMundo) {
        return 1;
    }
    amenazas.Iniciar();
    if (seguidor.Init(&grupo, &colocacion) != 0) {
        return 1;
    }
    mundo = nuevoMundo;
    activo = true;
    return 0;
}

void CEscoltaBase::End() {
    if (!activo) {
        return;
    }
    amenazas.Liberar();
    grupo.End();
    colocacion.End();
    seguidor.End();
    activo = false;
}

int CEscoltaBase::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return archivo && contexto ? 0 : 1;
}

// --- the escort ---

CEscoltaBase* CrearEscolta(int32_t tipo) {
    return tipo == kTipoEscolta ? new CEscolta : nullptr;
}

int CEscolta::Init(CMundo* nuevoMundo) {
    End();
    cuentaPersecucion = 0;
    if (CEscoltaBase::Init(nuevoMundo) != 0) {
        End();
        return 1;
    }
    estado = ST_ESCOLTA_CUSTODIANDO;
    SetTipo(kTipoEscolta);
    return 0;
}

int CEscolta::PonerCerebro(CCerebroIA* cerebro) {
    if (!activo || !cerebro ||
        grupo.Init(mundo, kTipoEscoltaPiquerosYArqueros, idEscoltado, &colocacion) != 0) {
        return 1;
    }
    const int resultado = grupo.Reclutar(cerebro);
    if (resultado != 0) {
        return resultado;
    }
    return colocacion.Init(&grupo);
}

int32_t CEscolta::DarTropas(CLista<int32_t>* lista) {
    if (!lista) {
        return 0;
    }
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        lista->Anyadir(grupo.DarGuardia(i)->idTropa);
    }
    lista->Anyadir(idEscoltado);
    return lista->DarNumElementos();
}

const char* CEscolta::DarNombreEstado() const {
    return estado >= 0 && estado <= ST_ESCOLTA_DEFENDIENDO_DE_CERCA ? kNombresEstado[estado]
                                                                   : "NO DEFINIDO";
}

CTropa* CEscolta::Tropa(int32_t id) const {
    return BuscarTropaViva(mundo, id);
}

void CEscolta::Actualizar() {
    if (!activo || estado == ST_ESCOLTA_DESTRUIDO) {
        return;
    }
    grupo.Refrescar();
    if (grupo.EstaCambiado()) {
        ReaccionarCambio();
    }
    seguidor.Actualizar();
    BuscarAmenazas();
    Decidir();
}

void CEscolta::ReaccionarCambio() {
    const CTropa* escoltado = grupo.DarEscoltado();
    if (estado == ST_ESCOLTA_CUSTODIANDO && escoltado) {
        FormarArqueros();
        seguidor.Parar();
        colocacion.Calcular(escoltado->DarPosicion2D(), escoltado->DarAngulo());
        seguidor.Iniciar(escoltado->DarAngulo());
    } else if (!escoltado && estado >= ST_ESCOLTA_CUSTODIANDO) {
        seguidor.Parar();
        SoltarGuardias();
        grupo.LimpiarColocados();
        estado = ST_ESCOLTA_DESTRUIDO;
    }
}

// The archers stand in their standard formation and shoot at will.
void CEscolta::FormarArqueros() {
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo.DarGuardia(i);
        CTropa* tropa = grupo.DarTropa(*guardia);
        if (guardia->rol == ROL_ESCOLTA_ARQUEROS && tropa && tropa->DarFormacion()) {
            PonerFormacion(tropa, FLAG_STANDARD);
            PonerOfensiva(tropa, true);
        }
    }
}

// The guards are let go: standard formation, defensive.
void CEscolta::SoltarGuardias() {
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        CTropa* tropa = grupo.DarTropa(*grupo.DarGuardia(i));
        if (!tropa || !tropa->DarFormacion()) {
            continue;
        }
        PonerFormacion(tropa, FLAG_STANDARD);
        if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
            (void)cerebro->PonerActitudDefensiva(true);
        }
    }
}

void CEscolta::Desplegar(const TVector2D& centro, float rumbo) {
    FormarArqueros();
    colocacion.Calcular(centro, rumbo);
    seguidor.Iniciar(rumbo);
}

void CEscolta::Decidir() {
    if (estado == ST_ESCOLTA_CUSTODIANDO) {
        DecidirCustodia();
    } else if (estado == ST_ESCOLTA_DEFENDIENDO_DE_LEJOS ||
               estado == ST_ESCOLTA_DEFENDIENDO_DE_CERCA) {
        DecidirDefensa();
    }
}

void CEscolta::DecidirCustodia() {
    CTropa* escoltado = grupo.DarEscoltado();
    const CCerebroTropa* cerebro = escoltado ? escoltado->DarCerebro() : nullptr;
    if (cerebro && cerebro->DarEstadoRuta() != 0 && cerebro->EstaDetenido() &&
        EstaOcioso(*escoltado) && grupo.HayGuardiaSinColocar()) {
        if (!LlevarAlArranque(escoltado, *cerebro)) {
            Desplegar(escoltado->DarPosicion2D(), escoltado->DarAngulo());
        }
    } else if (DarNumAmenazas() > 0) {
        seguidor.Parar();
        grupo.GuardarPosiciones();
        estado = ST_ESCOLTA_DEFENDIENDO_DE_LEJOS;
        Defender();
    } else if (escoltado && seguidor.DarEstado() == ST_SEGUIDOR_POSICIONANDOSE &&
               escoltado->DarControl().DarEstado() == ESTADO_MOVER) {
        // Sent off before its guard stood in place (a route given late): the slots round where
        // it stood no longer fit, so the guard is laid out again where it halts.
        seguidor.Abandonar();
        grupo.LimpiarColocados();
    }
}

// A troop that joined its route between two nodes faces the node it entered by, which may lie
// back along the road: its march would start by walking there and turning about, and a guard laid
// out round it would come out of the turn on the wrong sides. It goes on to that node first, to
// face the road beyond, and the guard is laid out there. False when it stands ready to march.
bool CEscolta::LlevarAlArranque(CTropa* escoltado, const CCerebroTropa& cerebro) {
    const TNodoRuta* entrada =
        cerebro.DarEstadoRuta() == kRutaEmpezando ? cerebro.DarNodo() : nullptr;
    const TNodoRuta* siguiente =
        entrada ? cerebro.SiguienteNodo(entrada, cerebro.VaAdelante() ? 1 : 0) : nullptr;
    if (!siguiente) {
        return false;
    }
    const TVector2D aqui = escoltado->DarPosicion2D();
    const TVector2D camino = siguiente->punto.Diferencia(entrada->punto);
    const float rumbo = escoltado->DarAngulo();
    // Once sent, it faces the road beyond: a node it cannot reach is not asked for again.
    const bool mirandoCamino = std::cos(rumbo) * camino.x + std::sin(rumbo) * camino.z > 0.0f;
    if (mirandoCamino || DistanciaPlano2(aqui, entrada->punto) <= kRadio2EnNodo ||
        entrada->punto.Diferencia(aqui).ProductoEscalar(camino) >= 0.0f) {
        return false;
    }
    return OrdenarMoverTropa(escoltado, entrada->punto, std::atan2(camino.z, camino.x), false);
}

void CEscolta::DecidirDefensa() {
    bool aceptan = DarNumAmenazas() == 0;
    for (int32_t i = 0; aceptan && i < grupo.DarNumGuardias(); i++) {
        const CTropa* tropa = grupo.DarTropa(*grupo.DarGuardia(i));
        aceptan = !tropa || tropa->DarControl().AceptaOrdenes();
    }
    if (aceptan) {
        // A failed return leaves the escort holding; it tries again next tick.
        (void)VolverACustodiar();
    } else {
        Mantener();
    }
}

// Every guard faces the first threat in its defence formation.
void CEscolta::Defender() {
    const CTropa* amenaza = DarNumAmenazas() > 0 ? Tropa(DarAmenaza(0).idTropa) : nullptr;
    if (!amenaza) {
        return;
    }
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo.DarGuardia(i);
        CTropa* tropa = grupo.DarTropa(*guardia);
        if (!tropa || !tropa->DarFormacion()) {
            continue;
        }
        const TVector2D hacia = amenaza->DarPosicion2D().Diferencia(tropa->DarPosicion2D());
        (void)tropa->Orientar(std::atan2(hacia.z, hacia.x));
        PonerFormacion(tropa, guardia->rol == ROL_ESCOLTA_ARQUEROS ? FLAG_PLANTADA
                                                                   : FLAG_ARMAS_LEVANTADAS);
        PonerOfensiva(tropa, true);
    }
}

// Guards that wandered off without a fight go back to where the defence began.
void CEscolta::Mantener() {
    const CTropa* escoltado = grupo.DarEscoltado();
    if (!escoltado) {
        return;
    }
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo.DarGuardia(i);
        CTropa* tropa = grupo.DarTropa(*guardia);
        if (!tropa || guardia->cuentaCombate != 0 || !EstaOcioso(*tropa) ||
            DistanciaTropas(tropa, escoltado) <= colocacion.DarDistanciaMaxima()) {
            continue;
        }
        (void)OrdenarMoverTropa(
            tropa, CrearVector2D(guardia->posicionGuardada[0], guardia->posicionGuardada[1]),
            guardia->rumboGuardado, true);
    }
}

int CEscolta::VolverACustodiar() {
    CTropa* escoltado = grupo.DarEscoltado();
    CCerebroTropa* cerebro = escoltado ? escoltado->DarCerebro() : nullptr;
    if (!cerebro || !cerebro->DarRuta()) {
        return 0;
    }
    grupo.LimpiarColocados();
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        CTropa* tropa = grupo.DarTropa(*grupo.DarGuardia(i));
        if (tropa && tropa->DarFormacion()) {
            PonerOfensiva(tropa, false);
            PonerFormacion(tropa, FLAG_STANDARD);
        }
    }
    const float radio = colocacion.DarRadio();
    if (!cerebro->EstaDetenido()) {
        (void)cerebro->Detener();
    }
    cerebro->PonerArranqueRuta(true, false);
    TVector2D punto;
    float rumbo = 0.0f;
    uint8_t lejos = 0;
    const int resultado = cerebro->SeguirRuta(cerebro->DarRuta(), 1, kAlcanceRetorno * radio,
                                              &punto, &rumbo, &lejos, 0, nullptr);
    if (resultado != 0) {
        return resultado;
    }
    estado = ST_ESCOLTA_CUSTODIANDO;
    // Sent back to its route: the guard is laid out once it halts there.
    if (lejos == 0) {
        Desplegar(punto, rumbo);
    }
    return 0;
}

// --- threats ---

void CEscolta::BuscarAmenazas() {
    const CTropa* escoltado = grupo.DarEscoltado();
    if (estado == ST_ESCOLTA_DESTRUIDO || !escoltado) {
        return;
    }
    const float radio = static_cast<float>(escoltado->DarRadioVision());
    Purgar(radio * radio);
    AnyadirEnemigosContacto();
    AnyadirEnemigosVision();
    Perseguir();
}

// Threats that stopped fighting count down, and go once out of sight at 0.
void CEscolta::Purgar(float radio2) {
    amenazas.Purgar(mundo, grupo.DarEscoltado()->DarPosicion2D(), radio2, nullptr);
}

void CEscolta::AnyadirEnemigosContacto() {
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        const CTropa* tropa = grupo.DarTropa(*grupo.DarGuardia(i));
        const int32_t n = tropa ? NumEnemigosContactoTropa(tropa) : 0;
        for (int32_t e = 0; e < n; e++) {
            const int32_t id = DarEnemigoContactoTropa(tropa, e);
            if (Tropa(id) && !EsAmenaza(id)) {
                AnyadirAmenaza(id, kCuentaAmenaza);
            }
        }
    }
}

void CEscolta::AnyadirEnemigosVision() {
    std::vector<CTropa*> enemigos;
    BuscarEnemigosEnVisionTropa(idEscoltado, mundo, grupo.DarEscoltado()->DarCivilizacion(),
                                &enemigos);
    for (const CTropa* enemigo : enemigos) {
        if (!EsAmenaza(enemigo->DarHandle())) {
            AnyadirAmenaza(enemigo->DarHandle(), kCuentaAmenaza);
        }
    }
}

// Every 22 ticks, archers go after the engaged enemies they cannot see or reach.
void CEscolta::Perseguir() {
    if (!TocaPerseguir(&cuentaPersecucion)) {
        return;
    }
    CBusquedaCamino busqueda;
    const CMapaLogico* mapa = grupo.DarEscoltado()->DarMapa();
    if (!mapa || busqueda.Init(mapa) != 0) {
        return;
    }
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo.DarGuardia(i);
        CTropa* tropa = grupo.DarTropa(*guardia);
        if (!tropa || NumEnemigosContactoTropa(tropa) == 0) {
            continue;
        }
        const CTropa* enemigo = EnemigoPerseguible(*tropa, mundo, &busqueda);
        if (!enemigo || guardia->rol != ROL_ESCOLTA_ARQUEROS) {
            continue;
        }
        const CDefFormacion* formacion = tropa->DarFormacion();
        if (formacion && (formacion->flags & FLAG_PLANTADA) != 0) {
            FormarArqueros();
        } else if (Reposa(*tropa)) {
            (void)tropa->DarControl().OrdenMover(enemigo->DarPosicion2D(), -1, false, 0, 0);
        }
    }
    busqueda.End();
}

void CEscolta::DibujarDebug(IRenderContext* contexto) {
    if (!contexto || !grupo.DarEscoltado()) {
        return;
    }
    for (int32_t i = 0; i < DarNumAmenazas(); i++) {
        const CTropa* tropa = Tropa(DarAmenaza(i).idTropa);
        if (tropa) {
            const float radio = std::max(tropa->DarAnchoFormacion(), tropa->DarFondoFormacion());
            contexto->DibujarCirculo3D(tropa->DarPosicion3D(), radio, TCuaternion{},
                                       kColorAmenaza);
        }
    }
}

// --- saving ---

int CEscolta::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        End();
        mundo = MundoDeContexto(contexto);
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &tipo);
    SerializarSiOk32(archivo, contexto, &resultado, &estado);
    SerializarSiOk32(archivo, contexto, &resultado, &idEscoltado);
    if (resultado == 0) {
        resultado = amenazas.SerializarNumVivas(archivo);
    }
    // Only the pikemen-and-archers escort exists.
    if (resultado == 0 && cargando && tipo != kTipoEscolta) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = amenazas.SerializarEntradas(archivo);
    }
    if (resultado == 0) {
        resultado = grupo.Serializar(archivo, contexto);
    }
    if (resultado == 0 && cargando && grupo.DarTipo() != kTipoEscoltaPiquerosYArqueros) {
        resultado = 1;
    }
    // The placement names the group's guards, and the follower moves them.
    if (resultado == 0 && cargando) {
        resultado = colocacion.Init(&grupo) | seguidor.Init(&grupo, &colocacion);
    }
    if (resultado == 0) {
        resultado = colocacion.Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = seguidor.Serializar(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaPersecucion);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (cargando) {
        activo = resultado == 0 && mundo;
    }
    return resultado;
}
