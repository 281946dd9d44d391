/*
 * Carries the shared part of an ambush: Update steps the owned group and then runs the step that
 * estadoEmboscada selects. Those steps belong to the derived classes, which use the helpers here
 * to hide, wait in the open, strike and leave a fight. One countdown, cuenta, serves all these
 * waits, so each helper that begins a wait loads it along with the change of state. Most helpers
 * use grupo without testing it, so CrearGrupo or a load must have supplied one; Update makes that
 * test before it calls a step.
 */
#include "ai/tactics/TacticaEmboscadaComun.h"

#include <algorithm>
#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParamsPareja.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "script/ValorScript.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

namespace {

// A heading the planner chooses.
constexpr float kSinRumbo = -1.0f;

}  // namespace

CTacticaEmboscadaComun::~CTacticaEmboscadaComun() {
    // End returns at once on an inactive tactic, so the reset below is what frees a group that was
    // created but never activated.
    CTacticaEmboscadaComun::End();
    grupo.reset();
}

// Only the group is dropped here; the countdowns, target and script values keep their last
// contents until Reiniciar.
void CTacticaEmboscadaComun::End() {
    if (!activa) {
        return;
    }
    if (grupo) {
        grupo->End();
        grupo.reset();
    }
    CTactica::End();
}

// Script values return to their defaults too, so a SetParam made before this call is lost.
void CTacticaEmboscadaComun::Reiniciar() {
    grupo.reset();
    civilizacion = nullptr;
    estadoEmboscada = FASE_EMBOSCADA_BUSCANDO;
    codigo = 0;
    // Below any real radius, so the first std::max in AnyadirMiembro takes the group's sight.
    radioVision = -1.0f;
    radioBusqueda = -1.0f;
    numMiembros = 0;
    cuenta = 0;
    cuentaRelanzar = 0;
    objetivo = -1;
    ataquesHechos = 0;
    // Milliseconds, turned into ticks only when a countdown is loaded: 35000 / 66 gives 530 ticks,
    // 4000 gives 60, 8000 gives 121 and 2000 gives 30.
    tiempoEscondido = 35000;
    tiempoCombate = 4000;
    tiempoCampoAbierto = 8000;
    tiempoRelanzar = 2000;
    intentosAtaque = 4;
    distanciaDeteccion = kDistanciaDeteccionEscondido;
}

// A group whose Init fails is freed, so a non-null grupo has been initialised; civilizacion
// changes only on success.
int CTacticaEmboscadaComun::CrearGrupo(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion) {
    grupo.reset(new (std::nothrow) CBatallon());
    if (!grupo || grupo->Init(nuevoMundo, cerebro, nuevaCivilizacion) != 0) {
        grupo.reset();
        return 1;
    }
    civilizacion = nuevaCivilizacion;
    return 0;
}

void CTacticaEmboscadaComun::GetTropas(CLista<int32_t>* tropas) const {
    if (grupo && tropas) {
        grupo->DarTropas(tropas, nullptr, 0, 0, 0, 0);
    }
}

bool CTacticaEmboscadaComun::ContieneTropa(int32_t idTropa) const {
    return grupo && grupo->ContieneTropa(idTropa);
}

bool CTacticaEmboscadaComun::TieneTropas() const { return grupo && grupo->NumTropas() > 0; }

bool CTacticaEmboscadaComun::QuitarTropa(int32_t idTropa) {
    return grupo && grupo->QuitarTropa(idTropa);
}

bool CTacticaEmboscadaComun::EstaCombatiendo() const {
    return grupo && grupo->HayAccionEnMarcha();
}

TVector2D CTacticaEmboscadaComun::GetPosicion() const {
    TVector2D punto{0.0f, 0.0f};
    if (grupo && !grupo->DarPosicionAccesible(&punto, nullptr)) {
        // A failed query may have left something in the point, so it is cleared again.
        punto = TVector2D{0.0f, 0.0f};
    }
    return punto;
}

void CTacticaEmboscadaComun::DebugDraw(IRenderContext* contexto) {
    CTactica::DebugDraw(contexto);
    if (grupo) {
        grupo->DebugDraw(contexto);
    }
}

// Malformed values and unknown names leave everything unchanged. A new wait counts from the next
// time its countdown is loaded, while the attack limit and the strike distance act at the next
// comparison.
int CTacticaEmboscadaComun::SetParam(const CValorScript* valores, int numValores, char*, size_t) {
    if (!valores || numValores < 2 || !EsTextoScript(valores[0]) || !valores[0].DarTexto() ||
        !EsFloatScript(valores[1])) {
        return 0;
    }
    const char* nombre = valores[0].DarTexto();
    const float valor = valores[1].DarFloat();
    struct TParamEntero {
        const char* nombre;
        int32_t* campo;
    };
    const TParamEntero enteros[] = {
        {"TiempoEsperaEscondido", &tiempoEscondido},
        {NombreTiempoCombate(), &tiempoCombate},
        {"TiempoEsperaEnCampoAbierto", &tiempoCampoAbierto},
        {"TiempoEsperaRelanzaAtaque", &tiempoRelanzar},
        {"NumeroIntentosAtaque", &intentosAtaque},
    };
    for (const TParamEntero& param : enteros) {
        if (CompararSinMayusculas(nombre, param.nombre) == 0) {
            *param.campo = TruncarFloatScript(valor);
            return 0;
        }
    }
    // A squared distance, compared with squared distances as it stands.
    if (CompararSinMayusculas(nombre, "DistanciaDeteccionEscondido") == 0) {
        distanciaDeteccion = valor;
    }
    return 0;
}

// Null does not mean that the troop was refused: an ordinary troop that joined also gives null, as
// only explorers are returned.
CTropa* CTacticaEmboscadaComun::AnyadirMiembro(int32_t idTropa) {
    if (!grupo) {
        return nullptr;
    }
    grupo->AnyadirTropa(idTropa);
    radioVision = std::max(radioVision, grupo->DarRadioVisionMaximo(FactorVision()));
    radioBusqueda = radioVision;
    // Stored at once so that the next Update does not take this joining for a change of size.
    numMiembros = grupo->NumMiembros(0, false);
    CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa || !grupo->ContieneTropa(idTropa) || !EsTropaExplorador(tropa, cerebro)) {
        return nullptr;
    }
    // Explorers look out for the group: they neither fight nor stand their ground.
    if (CParejaBandosTropa* pareja = grupo->DarDatosMiembro(idTropa)) {
        pareja->PonerBitsPropios(PAREJA_TROPA_SIN_COMBATE | PAREJA_TROPA_PUEDE_HUIR, true);
    }
    return tropa;
}

void CTacticaEmboscadaComun::Update() {
    if (estado != E_BASE_RUN || !grupo) {
        return;
    }
    grupo->Update();
    const int32_t miembros = grupo->NumMiembros(0, false);
    // Unlike the std::max in AnyadirMiembro, this assignment can shrink the sight when a
    // far-seeing member is lost. The search radius is not touched here.
    if (miembros != numMiembros) {
        numMiembros = miembros;
        radioVision = grupo->DarRadioVisionMaximo(FactorVision());
    }
    // With no members the state and its countdown stand still.
    if (miembros == 0) {
        return;
    }
    switch (estadoEmboscada) {
    case FASE_EMBOSCADA_BUSCANDO:
        PasoBuscando();
        break;
    case FASE_EMBOSCADA_DESPLEGANDO:
        PasoDesplegando();
        break;
    case FASE_EMBOSCADA_OCULTA:
        PasoOculto();
        break;
    case FASE_EMBOSCADA_CAMPO_ABIERTO:
        PasoCampoAbierto();
        break;
    case FASE_EMBOSCADA_COMBATIENDO:
        PasoCombatiendo();
        break;
    default:
        break;
    }
}

void CTacticaEmboscadaComun::Transicion(int32_t nuevoEstado, int32_t nuevoCodigo) {
    estadoEmboscada = nuevoEstado;
    codigo = nuevoCodigo;
}

// Leaves objetivo, ataquesHechos and cuentaRelanzar as they were; only Golpear sets up a new
// target and attack count.
void CTacticaEmboscadaComun::EntrarEnCombate(int32_t nuevoCodigo, int32_t milisegundos) {
    CargarCuenta(milisegundos);
    Transicion(FASE_EMBOSCADA_COMBATIENDO, nuevoCodigo);
}

void CTacticaEmboscadaComun::Ocultarse() {
    grupo->Detener();
    grupo->Defender();
    grupo->IniciarAccion();
    CargarCuenta(tiempoEscondido);
    Transicion(FASE_EMBOSCADA_OCULTA, 4);
}

void CTacticaEmboscadaComun::EsperarEnCampoAbierto() {
    grupo->Detener();
    grupo->Esperar(false);
    grupo->PonerCorrer(false);
    CargarCuenta(tiempoCampoAbierto);
    Transicion(FASE_EMBOSCADA_CAMPO_ABIERTO, 2);
}

// False covers both a wait still running and a fight just entered, so the caller must not read it
// as "still in the open".
bool CTacticaEmboscadaComun::CampoAbiertoDespejado() {
    if (grupo->HayAccionEnMarcha()) {
        EntrarEnCombate(9, tiempoCombate);
        return false;
    }
    // With 121 ticks loaded, 120 steps stop here and the 121st searches. The countdown then stays
    // at 0, so the search repeats each step until it finds nobody.
    if (Descontar() > 0) {
        return false;
    }
    CLista<int32_t> enemigos;
    BuscarEnemigos(&enemigos);
    return enemigos.DarNumElementos() == 0;
}

const CTropa* CTacticaEmboscadaComun::EnemigoMasCercano(const CLista<int32_t>& enemigos) const {
    TVector2D media{};
    (void)grupo->DarPosicionMedia(&media, 0, 0, nullptr);
    return BuscarTropaMasCercana(mundo, &enemigos, media);
}

void CTacticaEmboscadaComun::BuscarEnemigos(CLista<int32_t>* enemigos) const {
    grupo->BuscarEnemigos(enemigos, radioBusqueda, nullptr);
}

CTropa* CTacticaEmboscadaComun::EnemigoAlAlcance(const CLista<int32_t>& enemigos) const {
    CLista<CTropa*> propias;
    grupo->DarPunterosTropas(&propias);
    for (const auto* nodo = enemigos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* enemigo = BuscarTropaViva(mundo, nodo->elemento);
        if (!enemigo) {
            continue;
        }
        for (const auto* propia = propias.DarCabeza(); propia; propia = propia->siguiente) {
            if (Distancia2Tropas(propia->elemento, enemigo) < distanciaDeteccion) {
                return enemigo;
            }
        }
    }
    return nullptr;
}

void CTacticaEmboscadaComun::Golpear(const CTropa& enemigo) {
    grupo->OcuparPosicion(enemigo.DarPosicion2D(), kSinRumbo, E_ACTITUD_OFENSIVA);
    grupo->IniciarAccion();
    Correr();
    // The handle is kept rather than the pointer, since the troop may die before a later step
    // looks it up.
    objetivo = enemigo.DarHandle();
    radioBusqueda = radioVision;
    // Doubled before the division: 8000 / 66 gives 121 ticks.
    CargarCuenta(2 * tiempoCombate);
    cuentaRelanzar = TicksDeMilisegundos(tiempoRelanzar);
    ataquesHechos = 1;
    Transicion(FASE_EMBOSCADA_COMBATIENDO, 7);
}

int32_t CTacticaEmboscadaComun::Descontar() {
    cuenta = std::max(cuenta - 1, 0);
    return cuenta;
}

void CTacticaEmboscadaComun::PasoCombate() {
    (void)Descontar();
    cuentaRelanzar = std::max(cuentaRelanzar - 1, 0);
    // The first strike counts as 1 and the limit itself still passes, so a limit of 4 allows four
    // relaunches. By default they fall on steps 30, 60, 90 and 120, just inside the 121 ticks of
    // the fight.
    if (cuenta == 0 || ataquesHechos > intentosAtaque || !ObjetivoRelanzable()) {
        return;
    }
    const CTropa* blanco = BuscarTropaViva(mundo, objetivo);
    if (!blanco) {
        ataquesHechos = intentosAtaque;
    } else if (cuentaRelanzar == 0) {
        // The order names a place, not a troop, so each relaunch aims at where the target stands
        // now.
        grupo->OcuparPosicion(blanco->DarPosicion2D(), kSinRumbo, E_ACTITUD_OFENSIVA);
        grupo->IniciarAccion();
        Correr();
        cuentaRelanzar = TicksDeMilisegundos(tiempoRelanzar);
        ataquesHechos++;
    }
}

// Spent time or attacks are not enough: a member that still has an enemy fixed keeps the fight
// open.
bool CTacticaEmboscadaComun::CombateAcabado() const {
    return (cuenta == 0 || ataquesHechos > intentosAtaque) && !grupo->HayTropaConEnemigoFijado();
}

int CTacticaEmboscadaComun::SerializarCabecera(CArchivo* archivo,
                                               CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    // Saved as a flag so that a load knows whether a group record follows.
    bool conGrupo = grupo != nullptr;
    if (resultado != 0 || archivo->SerializarBool(&conGrupo) != 0) {
        return resultado != 0 ? resultado : 1;
    }
    if (!archivo->Escribiendo()) {
        civilizacion = DarCivilizacion();
        // The new group gets no Init here; its own Serializar below fills it. A record without a
        // group frees the one held.
        grupo.reset(conGrupo ? new (std::nothrow) CBatallon() : nullptr);
        if (conGrupo && !grupo) {
            return 1;
        }
    }
    return grupo ? grupo->Serializar(archivo, contexto) : 0;
}

// An earlier error in resultado skips the floats. The order of the fields is the record's layout,
// so changing it breaks existing saves.
void CTacticaEmboscadaComun::SerializarCombate(CArchivo* archivo, CContextoSerializacion* contexto,
                                               int* resultado) {
    if (*resultado == 0 && (archivo->SerializarFloat(&radioVision) != 0 ||
                            archivo->SerializarFloat(&radioBusqueda) != 0)) {
        *resultado = 1;
    }
    for (int32_t* campo : {&numMiembros, &cuenta, &cuentaRelanzar, &objetivo, &ataquesHechos}) {
        SerializarSiOk32(archivo, contexto, resultado, campo);
    }
}

// The waits are stored in milliseconds, as the script gave them. estadoEmboscada and codigo are in
// none of the three shared parts of the record.
void CTacticaEmboscadaComun::SerializarParametros(CArchivo* archivo,
                                                  CContextoSerializacion* contexto,
                                                  int* resultado) {
    for (int32_t* campo :
         {&tiempoEscondido, &tiempoCombate, &tiempoCampoAbierto, &tiempoRelanzar,
          &intentosAtaque}) {
        SerializarSiOk32(archivo, contexto, resultado, campo);
    }
    if (*resultado == 0 && archivo->SerializarFloat(&distanciaDeteccion) != 0) {
        *resultado = 1;
    }
}
