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
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Saved bytes of a threat.
constexpr int64_t kBytesAmenaza = 8;
// How far ahead of the escorted troop, in escort radii, its way back to the route is looked for.
constexpr float kAlcanceRetorno = 1.5f;
constexpr uint32_t kColorAmenaza = 0xff00ff7f;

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

// The guard can walk to where the enemy stands.
bool EsAlcanzable(const CTropa& guardia, const CTropa& enemigo, CBusquedaCamino* busqueda) {
    const CMapaLogico* mapa = guardia.DarMapa();
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(&guardia, &clase);
    const TVector2D punto = enemigo.DarPosicion2D();
    return mapa &&
           mapa->EsPuntoTransitable(punto, clase.mascaraCasilla, clase.mascaraTerreno,
                                    clase.variante != 0) &&
           busqueda->ExisteCamino(guardia.DarPosicion2D(), punto, clase.mascaraCasilla,
                                  clase.mascaraTerreno, clase.variante, UINT32_MAX, nullptr, 0);
}

}  // namespace

// --- the base ---

int CEscoltaBase::Init(CMundo* nuevoMundo) {
    End();
    tipo = kTipoEscoltaSinIniciar;
    estado = ST_ESCOLTA_UNDEFINED;
    idEscoltado = -1;
    mundo = nullptr;
    numAmenazas = 0;
    amenazas.clear();
    grupo.End();
    colocacion.End();
    seguidor.End();
    if (!nuevoMundo) {
        return 1;
    }
    amenazas.reserve(kPasoAmenazas);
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
    amenazas.clear();
    amenazas.shrink_to_fit();
    numAmenazas = 0;
    grupo.End();
    colocacion.End();
    seguidor.End();
    activo = false;
}

int CEscoltaBase::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return archivo && contexto ? 0 : 1;
}

void CEscoltaBase::AnyadirAmenaza(int32_t idTropa, int32_t cuenta) {
    const TAmenaza amenaza{idTropa, cuenta};
    if (amenazas.size() > numAmenazas) {
        amenazas[numAmenazas] = amenaza;
    } else {
        if (amenazas.size() == amenazas.capacity()) {
            amenazas.reserve(amenazas.size() + kPasoAmenazas);
        }
        amenazas.push_back(amenaza);
    }
    numAmenazas++;
}

void CEscoltaBase::QuitarAmenaza(int32_t idTropa) {
    if (idTropa == -1) {
        return;
    }
    for (uint32_t i = 0; i < numAmenazas; i++) {
        if (amenazas[i].idTropa == idTropa) {
            // The last live entry fills the gap; the list's order is not kept.
            if (numAmenazas > 1) {
                amenazas[i] = amenazas[numAmenazas - 1];
            }
            numAmenazas--;
            return;
        }
    }
}

bool CEscoltaBase::EsAmenaza(int32_t idTropa) const {
    if (idTropa == -1) {
        return false;
    }
    for (uint32_t i = 0; i < numAmenazas; i++) {
        if (amenazas[i].idTropa == idTropa) {
            return true;
        }
    }
    return false;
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
    const CTropa* escoltado = grupo.DarEscoltado();
    const CCerebroTropa* cerebro = escoltado ? escoltado->DarCerebro() : nullptr;
    if (cerebro && cerebro->DarEstadoRuta() != 0 && cerebro->EstaDetenido() &&
        EstaOcioso(*escoltado) && grupo.HayGuardiaSinColocar()) {
        Desplegar(escoltado->DarPosicion2D(), escoltado->DarAngulo());
    } else if (numAmenazas > 0) {
        seguidor.Parar();
        grupo.GuardarPosiciones();
        estado = ST_ESCOLTA_DEFENDIENDO_DE_LEJOS;
        Defender();
    }
}

void CEscolta::DecidirDefensa() {
    bool aceptan = numAmenazas == 0;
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
    const CTropa* amenaza = numAmenazas > 0 ? Tropa(amenazas[0].idTropa) : nullptr;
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
    const TVector2D centro = grupo.DarEscoltado()->DarPosicion2D();
    std::vector<int32_t> quitar;
    for (int32_t i = 0; i < DarNumAmenazas(); i++) {
        TAmenaza* amenaza = DarAmenazaViva(i);
        const CTropa* tropa = Tropa(amenaza->idTropa);
        if (!tropa) {
            quitar.push_back(amenaza->idTropa);
            continue;
        }
        if (TieneObjetivoVivoTropa(tropa, mundo)) {
            amenaza->cuenta = kCuentaAmenaza;
            continue;
        }
        if (amenaza->cuenta > 0) {
            amenaza->cuenta--;
        }
        if (amenaza->cuenta == 0 && DistanciaPlano2(tropa->DarPosicion2D(), centro) > radio2) {
            quitar.push_back(amenaza->idTropa);
        }
    }
    for (const int32_t id : quitar) {
        QuitarAmenaza(id);
    }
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
    if (cuentaPersecucion > 0) {
        cuentaPersecucion--;
    }
    if (cuentaPersecucion != 0) {
        return;
    }
    cuentaPersecucion = kEsperaPersecucion;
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
        const CTropa* enemigo = EnemigoPerseguible(*tropa, &busqueda);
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

CTropa* CEscolta::EnemigoPerseguible(const CTropa& guardia, CBusquedaCamino* busqueda) const {
    const CCivilizacion* civilizacion = guardia.DarCivilizacion();
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    CTropa* elegido = nullptr;
    float mejor = 0.0f;
    for (int32_t e = 0; e < NumEnemigosContactoTropa(&guardia); e++) {
        CTropa* enemigo = Tropa(DarEnemigoContactoTropa(&guardia, e));
        if (!enemigo ||
            (enemigo->EsVisiblePara(jugador) && EsAlcanzable(guardia, *enemigo, busqueda))) {
            continue;
        }
        const float distancia =
            DistanciaPlano2(enemigo->DarPosicion2D(), guardia.DarPosicion2D());
        if (!elegido || distancia < mejor) {
            elegido = enemigo;
            mejor = distancia;
        }
    }
    return elegido;
}

void CEscolta::DibujarDebug(IRenderContext* contexto) {
    if (!contexto || !grupo.DarEscoltado()) {
        return;
    }
    for (int32_t i = 0; i < DarNumAmenazas(); i++) {
        const CTropa* tropa = Tropa(amenazas[static_cast<size_t>(i)].idTropa);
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
    SerializarSiOk32(archivo, contexto, &resultado, &numAmenazas);
    // Only the pikemen-and-archers escort exists.
    if (resultado == 0 && cargando && tipo != kTipoEscolta) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarAmenazas(archivo);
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

int CEscolta::SerializarAmenazas(CArchivo* archivo) {
    int32_t elementos = static_cast<int32_t>(amenazas.size());
    if (archivo->SerializarEntero32(&elementos) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, elementos, kBytesAmenaza) ||
            numAmenazas > static_cast<uint32_t>(elementos)) {
            return 1;
        }
        amenazas.clear();
        amenazas.reserve(std::max<size_t>(kPasoAmenazas, static_cast<size_t>(elementos)));
        amenazas.resize(static_cast<size_t>(elementos));
    }
    for (TAmenaza& amenaza : amenazas) {
        int resultado = SaltarBloqueArchivo(archivo);
        SerializarSiOk32(archivo, nullptr, &resultado, &amenaza.idTropa);
        SerializarSiOk32(archivo, nullptr, &resultado, &amenaza.cuenta);
        if (resultado == 0) {
            resultado = SaltarBloqueArchivo(archivo);
        }
        if (resultado != 0) {
            return resultado;
        }
    }
    return 0;
}
