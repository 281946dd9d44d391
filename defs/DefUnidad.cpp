#include "defs/DefUnidad.h"

#include <cmath>
#include <cstring>

#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "world/NombresInternos.h"

namespace {

enum : int32_t {
    PC_ESTADO = 24,
    PC_VIDA = 29,
    PC_PUNTO_INSERCION = 30,
    PC_DISTANCIA_ASALTO = 31,
    PC_RAD_VISION = 32,
    PC_RAD_OLFATO = 33,
    PC_MOTOR = 36,
    PC_FORMACION = 43,
    PC_RAZA = 45,
    PC_IDTEXICONOTROPA = 49,
    PC_IDTEXPINFO = 50,
    PC_IDTEXPINFOGRANDE = 51,
    PC_COORDORDEN = 52,
    PC_IDTEXORDEN = 53,
    PC_ESPECIAL = 55,
    PC_OCUPACION = 57,
    PC_MAX_REPARAR = 59,
    PC_MAX_CONSTRUIR = 60,
    PC_COORDICONOTROPA = 62,
    PC_COORDPINFO = 63,
    PC_COORDPINFOGRANDE = 64,
    PC_TIPO = 27,
    PC_FORMACION_ESTANDAR = 68,
    PC_MAX_UNIDADES_TROPA = 69,
    PC_REPOSOS_E = 71,
    PC_ALTO = 74,
    PC_ANCHO = 75,
    PC_ANCHO_RODEO = 76,
    PC_RADIO_RODEO_X = 77,
    PC_RADIO_RODEO_Y = 78,
    PC_ALTURA_RAMPA = 81,
    PC_ANCHO_RAMPA_X = 82,
    PC_ANCHO_RAMPA_Y = 83,
    PC_IDSOMBRA = 84,
    PC_DANYO_CARRERA = 85,
    PC_FACTOR_REPARACION = 86,
    PC_CORRER_E = 87,
    PC_ANCHO_SOMBRA = 88,
    PC_ALTO_SOMBRA = 89,
    PC_VELOCIDAD = 91,
    PC_POSICION_FAMILIAR = 99,
    PC_POSICION_PROYECTIL = 100,
    PC_ALTURA_PROYECTIL = 101,
    PC_VELOCIDAD_PROYECTIL = 102,
    PC_CATEGORIA_CARGA = 104,
    PC_CAPACIDAD_CARGA = 105,
    PC_MAX_TROPAS = 106,
    PC_TIPO_FAMILIAR = 107,
    PC_RADIO2_AGRESION = 110,
    PC_BASE = 111,
    PC_NOMBRE_UNIDAD = 112,
    PC_FLAG = 114,
    PC_TERRENO = 115,
    PC_FLAGSNOPASABLES = 116,
    PC_ORDEN_GRUPO = 117,
    PC_MANA_INICIAL = 119,
    PC_EXPERIENCIA_POR_MUERTE = 120,
    PC_EXPERIENCIA_POR_MORIR = 121,
    PC_RADIO_ACCION_CENTURION = 122,
    PC_MANA_CRECIMIENTO = 123,
    PC_COSTE_ENTRENAMIENTO = 124,
    PC_COSTE_HABITANTES = 125,
    PC_NOMBRE_TRADUCIBLE = 126,
    PC_INCREMENTO_ENTRENAMIENTO = 127,
    PC_CENTRO_RODEO = 128,
    PC_FACTOR_CONSTRUCCION = 131,
    PC_UDSCONSTRUCCION = 132,
    PC_RITMO_REPARACION = 148,
    PC_REGENERACION = 149,
    PC_IDTEXCONSTRUIR = 155,
    PC_COORDCONSTRUIR = 156,
    PC_HABILIDAD = 157,
    PC_MANA_MAXIMO = 177,
    PC_UNIDAD_AFIN = 208,
    PC_POTENCIA_TROPA = 213,
    PC_VELOCIDADGIRO = 223,
    PC_POSICIONES = 234,
    PC_IDENTIFICADOR = 235,
    PC_MAX_PESO_ATACANTES = 240,
    PC_PESO_PROPIO_ATACANTE = 241,
    PC_ANDARES_E = 247,
    PC_ORDENACION_ZONA_INFO = 251,
    PC_CANTIDAD_HUMO_RASTRO = 260,
    PC_PCT = 263,
    PC_PCU = 264,
    PC_PUNTOS_HONOR = 265,
    PC_MIN_DIVISION = 275,
    PC_GRUPO_SELECCION = 280,
    PC_DESPLAZAMIENTO_MAQUINA = 281,
    PC_FORMACION_TROPA_PEQUENYA = 282,
    // The special block.
    PC_ESP_ARMA = 1,
    PC_ESP_ATAQUE = 56,
    PC_ESP_DEFENSA = 61,
    PC_ESP_TIPO = 67,
    PC_ESP_ENGANCHE = 246,
    // An attachment.
    PC_ENG_REPRESENTACION = 90,
    PC_ENG_REF_POS = 269,
    PC_ENG_REF_UNIDAD = 270,
    PC_ENG_POSICION = 271,
    // A block of positions.
    PC_POSICION = 142,
};

const TPalabraClave kClaves[] = {
    {PC_ORDEN_GRUPO, "*ORDEN_GRUPO"},
    {PC_MANA_INICIAL, "*MANA_INICIAL"},
    {PC_MANA_CRECIMIENTO, "*MANA_CRECIMIENTO"},
    {PC_FLAGSNOPASABLES, "*FLAGSNOPASABLES"},
    {PC_TERRENO, "*TERRENO"},
    {PC_FLAG, "*FLAG"},
    {PC_VIDA, "*VIDA"},
    {PC_RAD_VISION, "*RAD_VISION"},
    {PC_RAD_OLFATO, "*RAD_OLFATO"},
    {PC_BASE, "*BASE"},
    {PC_TIPO_FAMILIAR, "*TIPO_FAMILIAR"},
    {PC_UNIDAD_AFIN, "*UNIDAD_AFIN"},
    {PC_CATEGORIA_CARGA, "*CATEGORIA_CARGA"},
    {PC_CAPACIDAD_CARGA, "*CAPACIDAD_CARGA"},
    {PC_IDTEXICONOTROPA, "*IDTEXICONOTROPA"},
    {PC_IDTEXPINFO, "*IDTEXPINFO"},
    {PC_IDTEXPINFOGRANDE, "*IDTEXPINFOGRANDE"},
    {PC_COORDICONOTROPA, "*COORDICONOTROPA"},
    {PC_COORDPINFO, "*COORDPINFO"},
    {PC_COORDPINFOGRANDE, "*COORDPINFOGRANDE"},
    {PC_COORDORDEN, "*COORDORDEN"},
    {PC_IDTEXORDEN, "*IDTEXORDEN"},
    {PC_COORDCONSTRUIR, "*COORDCONSTRUIR"},
    {PC_IDTEXCONSTRUIR, "*IDTEXCONSTRUIR"},
    {PC_IDSOMBRA, "*IDSOMBRA"},
    {PC_MAX_PESO_ATACANTES, "*MAX_PESO_ATACANTES"},
    {PC_PESO_PROPIO_ATACANTE, "*PESO_PROPIO_ATACANTE"},
    {PC_MAX_TROPAS, "*MAX_TROPAS"},
    {PC_RITMO_REPARACION, "*RITMO_REPARACION"},
    {PC_COSTE_ENTRENAMIENTO, "*COSTE_ENTRENAMIENTO"},
    {PC_COSTE_HABITANTES, "*COSTE_HABITANTES"},
    {PC_INCREMENTO_ENTRENAMIENTO, "*INCREMENTO_ENTRENAMIENTO"},
    {PC_MAX_REPARAR, "*MAX_REPARAR"},
    {PC_MAX_CONSTRUIR, "*MAX_CONSTRUIR"},
    {PC_MAX_UNIDADES_TROPA, "*MAX_UNIDADES_TROPA"},
    {PC_OCUPACION, "*OCUPACION"},
    {PC_POTENCIA_TROPA, "*POTENCIA_TROPA"},
    {PC_REPOSOS_E, "*REPOSOS_E"},
    {PC_ANDARES_E, "*ANDARES_E"},
    {PC_CORRER_E, "*CORRER_E"},
    {PC_ORDENACION_ZONA_INFO, "*ORDENACION_ZONA_INFO"},
    {PC_DANYO_CARRERA, "*DANYO_CARRERA"},
    {PC_PCU, "*PCU"},
    {PC_PCT, "*PCT"},
    {PC_PUNTOS_HONOR, "*PUNTOS_HONOR"},
    {PC_MIN_DIVISION, "*MIN_DIVISION"},
    {PC_UDSCONSTRUCCION, "*UDSCONSTRUCCION"},
    {PC_FACTOR_CONSTRUCCION, "*FACTOR_CONSTRUCCION"},
    {PC_FACTOR_REPARACION, "*FACTOR_REPARACION"},
    {PC_ANCHO_SOMBRA, "*ANCHO_SOMBRA"},
    {PC_ALTO_SOMBRA, "*ALTO_SOMBRA"},
    {PC_ANCHO, "*ANCHO"},
    {PC_ALTO, "*ALTO"},
    {PC_ANCHO_RODEO, "*ANCHO_RODEO"},
    {PC_DISTANCIA_ASALTO, "*DISTANCIA_ASALTO"},
    {PC_RADIO_RODEO_X, "*RADIO_RODEO_X"},
    {PC_RADIO_RODEO_Y, "*RADIO_RODEO_Y"},
    {PC_ALTURA_RAMPA, "*ALTURA_RAMPA"},
    {PC_ANCHO_RAMPA_X, "*ANCHO_RAMPA_X"},
    {PC_ANCHO_RAMPA_Y, "*ANCHO_RAMPA_Y"},
    {PC_VELOCIDAD, "*VELOCIDAD"},
    {PC_VELOCIDADGIRO, "*VELOCIDADGIRO"},
    {PC_ALTURA_PROYECTIL, "*ALTURA_PROYECTIL"},
    {PC_VELOCIDAD_PROYECTIL, "*VELOCIDAD_PROYECTIL"},
    {PC_RADIO2_AGRESION, "*RADIO2_AGRESION"},
    {PC_TIPO, "*TIPO"},
    {PC_RAZA, "*RAZA"},
    {PC_IDENTIFICADOR, "*IDENTIFICADOR"},
    {PC_NOMBRE_UNIDAD, "*NOMBRE_UNIDAD"},
    {PC_NOMBRE_TRADUCIBLE, "*NOMBRE_TRADUCIBLE"},
    {PC_ESTADO, "*ESTADO"},
    {PC_FORMACION, "*FORMACION"},
    {PC_FORMACION_ESTANDAR, "*FORMACION_ESTANDAR"},
    {PC_MOTOR, "*MOTOR"},
    {PC_POSICION_PROYECTIL, "*POSICION_PROYECTIL"},
    {PC_PUNTO_INSERCION, "*PUNTO_INSERCION"},
    {PC_POSICION_FAMILIAR, "*POSICION_FAMILIAR"},
    {PC_CENTRO_RODEO, "*CENTRO_RODEO"},
    {PC_HABILIDAD, "*HABILIDAD"},
    {PC_POSICIONES, "*POSICIONES"},
    {PC_MANA_MAXIMO, "*MANA_MAXIMO"},
    {PC_EXPERIENCIA_POR_MUERTE, "*EXPERIENCIA_POR_MUERTE"},
    {PC_EXPERIENCIA_POR_MORIR, "*EXPERIENCIA_POR_MORIR"},
    {PC_REGENERACION, "*REGENERACION"},
    {PC_RADIO_ACCION_CENTURION, "*RADIO_ACCION_CENTURION"},
    {PC_CANTIDAD_HUMO_RASTRO, "*CANTIDAD_HUMO_RASTRO"},
    {PC_ESPECIAL, "*ESPECIAL"},
    {PC_GRUPO_SELECCION, "*GRUPO_SELECCION"},
    {PC_DESPLAZAMIENTO_MAQUINA, "*DESPLAZAMIENTO_MAQUINA"},
    {PC_FORMACION_TROPA_PEQUENYA, "*FORMACION_TROPA_PEQUENYA"},
};
static_assert(std::size(kClaves) == 90);

const TPalabraClave kClavesEspecial[] = {
    {PC_ESP_ARMA, "*ARMA"},
    {PC_ESP_ATAQUE, "*ATAQUE"},
    {PC_ESP_DEFENSA, "*DEFENSA"},
    {PC_ESP_TIPO, "*TIPO"},
    {PC_ESP_ENGANCHE, "*ENGANCHE"},
};

const TPalabraClave kClavesEnganche[] = {
    {PC_ENG_REPRESENTACION, "*REPRESENTACION"},
    {PC_ENG_REF_POS, "*REF_POS"},
    {PC_ENG_REF_UNIDAD, "*REF_UNIDAD"},
    {PC_ENG_POSICION, "*POSICION"},
};

const TPalabraClave kClavesPosiciones[] = {
    {PC_POSICION, "*POSICION"},
};

// Integer fields read as they stand (default 0 when the value is missing).
struct TCampoEntero {
    int32_t id;
    int32_t TDefUnidad::*campo;
};
const TCampoEntero kCamposEnteros[] = {
    {PC_MANA_INICIAL, &TDefUnidad::manaInicial},
    {PC_MANA_CRECIMIENTO, &TDefUnidad::manaCrecimiento},
    {PC_VIDA, &TDefUnidad::vida},
    {PC_RAD_OLFATO, &TDefUnidad::radioOlfato},
    {PC_CATEGORIA_CARGA, &TDefUnidad::categoriaCarga},
    {PC_CAPACIDAD_CARGA, &TDefUnidad::capacidadCarga},
    {PC_IDTEXPINFO, &TDefUnidad::idTexPInfo},
    {PC_IDTEXPINFOGRANDE, &TDefUnidad::idTexPInfoGrande},
    {PC_COORDICONOTROPA, &TDefUnidad::coordIconoTropa},
    {PC_IDTEXORDEN, &TDefUnidad::idTexOrden},
    {PC_IDTEXCONSTRUIR, &TDefUnidad::idTexConstruir},
    {PC_IDSOMBRA, &TDefUnidad::idSombra},
    {PC_MAX_PESO_ATACANTES, &TDefUnidad::maxPesoAtacantes},
    {PC_PESO_PROPIO_ATACANTE, &TDefUnidad::pesoPropioAtacante},
    {PC_MAX_TROPAS, &TDefUnidad::maxTropas},
    {PC_RITMO_REPARACION, &TDefUnidad::ritmoReparacion},
    {PC_COSTE_HABITANTES, &TDefUnidad::costeHabitantes},
    {PC_INCREMENTO_ENTRENAMIENTO, &TDefUnidad::incrementoEntrenamiento},
    {PC_MAX_REPARAR, &TDefUnidad::maxReparar},
    {PC_MAX_CONSTRUIR, &TDefUnidad::maxConstruir},
    {PC_MAX_UNIDADES_TROPA, &TDefUnidad::maxUnidadesTropa},
    {PC_OCUPACION, &TDefUnidad::ocupacion},
    {PC_POTENCIA_TROPA, &TDefUnidad::potenciaTropa},
    {PC_REPOSOS_E, &TDefUnidad::repososE},
    {PC_ANDARES_E, &TDefUnidad::andaresE},
    {PC_CORRER_E, &TDefUnidad::correrE},
    {PC_ORDENACION_ZONA_INFO, &TDefUnidad::ordenacionZonaInfo},
    {PC_DANYO_CARRERA, &TDefUnidad::danyoCarrera},
    {PC_PUNTOS_HONOR, &TDefUnidad::puntosHonor},
    {PC_MIN_DIVISION, &TDefUnidad::minDivision},
    {PC_MANA_MAXIMO, &TDefUnidad::manaMaximo},
    {PC_EXPERIENCIA_POR_MUERTE, &TDefUnidad::experienciaPorMuerte},
    {PC_EXPERIENCIA_POR_MORIR, &TDefUnidad::experienciaPorMorir},
    {PC_REGENERACION, &TDefUnidad::regeneracion},
};

// Pairs of integers.
struct TCampoPar {
    int32_t id;
    int32_t (TDefUnidad::*campo)[2];
};
const TCampoPar kCamposPares[] = {
    {PC_COORDPINFO, &TDefUnidad::coordPInfo},
    {PC_COORDPINFOGRANDE, &TDefUnidad::coordPInfoGrande},
    {PC_COORDORDEN, &TDefUnidad::coordOrden},
    {PC_COORDCONSTRUIR, &TDefUnidad::coordConstruir},
};

// Float fields, stored times a factor.
struct TCampoFloat {
    int32_t id;
    float TDefUnidad::*campo;
    float factor;
};
// Speeds of the file are in cells per second; the game moves four times that per its unit.
constexpr float kFactorVelocidad = 4.0f;
const TCampoFloat kCamposFloat[] = {
    {PC_COSTE_ENTRENAMIENTO, &TDefUnidad::costeEntrenamiento, 1.0f},
    {PC_UDSCONSTRUCCION, &TDefUnidad::udsConstruccion, 1.0f},
    {PC_FACTOR_CONSTRUCCION, &TDefUnidad::factorConstruccion, 1.0f},
    {PC_FACTOR_REPARACION, &TDefUnidad::factorReparacion, 1.0f},
    {PC_ANCHO_SOMBRA, &TDefUnidad::anchoSombra, 1.0f},
    {PC_ALTO_SOMBRA, &TDefUnidad::altoSombra, 1.0f},
    {PC_ANCHO, &TDefUnidad::ancho, 1.0f},
    {PC_ALTO, &TDefUnidad::alto, 1.0f},
    {PC_ANCHO_RODEO, &TDefUnidad::anchoRodeo, 1.0f},
    {PC_DISTANCIA_ASALTO, &TDefUnidad::distanciaAsalto, 1.0f},
    {PC_ALTURA_RAMPA, &TDefUnidad::alturaRampa, 1.0f},
    {PC_ANCHO_RAMPA_X, &TDefUnidad::anchoRampaX, 1.0f},
    {PC_ANCHO_RAMPA_Y, &TDefUnidad::anchoRampaY, 1.0f},
    {PC_VELOCIDAD, &TDefUnidad::velocidad, kFactorVelocidad},
    {PC_VELOCIDADGIRO, &TDefUnidad::velocidadGiro, 1.0f},
    {PC_ALTURA_PROYECTIL, &TDefUnidad::alturaProyectil, 1.0f},
    {PC_VELOCIDAD_PROYECTIL, &TDefUnidad::velocidadProyectil, kFactorVelocidad},
    {PC_RADIO_ACCION_CENTURION, &TDefUnidad::radioAccionCenturion, 1.0f},
    {PC_CANTIDAD_HUMO_RASTRO, &TDefUnidad::cantidadHumoRastro, 1.0f},
    {PC_DESPLAZAMIENTO_MAQUINA, &TDefUnidad::desplazamientoMaquina, 1.0f},
};

// Points of two or three floats.
struct TCampoPunto {
    int32_t id;
    float (TDefUnidad::*campo3)[3];
    float (TDefUnidad::*campo2)[2];
};
const TCampoPunto kCamposPuntos[] = {
    {PC_POSICION_PROYECTIL, &TDefUnidad::posicionProyectil, nullptr},
    {PC_PUNTO_INSERCION, &TDefUnidad::puntoInsercion, nullptr},
    {PC_POSICION_FAMILIAR, &TDefUnidad::posicionFamiliar, nullptr},
    {PC_CENTRO_RODEO, nullptr, &TDefUnidad::centroRodeo},
};

// Text fields.
struct TCampoTexto {
    int32_t id;
    char (TDefUnidad::*campo)[kLongitudTextoDefinicion];
};
const TCampoTexto kCamposTexto[] = {
    {PC_IDTEXICONOTROPA, &TDefUnidad::idTexIconoTropa},
    {PC_TIPO, &TDefUnidad::tipo},
    {PC_RAZA, &TDefUnidad::raza},
    {PC_IDENTIFICADOR, &TDefUnidad::identificador},
    {PC_NOMBRE_UNIDAD, &TDefUnidad::nombreUnidad},
    {PC_NOMBRE_TRADUCIBLE, &TDefUnidad::nombreTraducible},
    {PC_MOTOR, &TDefUnidad::motor},
    {PC_GRUPO_SELECCION, &TDefUnidad::grupoSeleccion},
};

// Fields that hold an interned name.
struct TCampoInterno {
    int32_t id;
    const char* TDefUnidad::*campo;
};
const TCampoInterno kCamposInternos[] = {
    {PC_BASE, &TDefUnidad::base},
    {PC_TIPO_FAMILIAR, &TDefUnidad::tipoFamiliar},
};

const TValorNombre kFlags[] = {
    {static_cast<int32_t>(FLAG_CONTENEDOR), "FLAG_CONTENEDOR"},
    {static_cast<int32_t>(FLAG_ESQUIVABLE), "FLAG_ESQUIVABLE"},
    {static_cast<int32_t>(FLAG_PREPARA_ARMA), "FLAG_PREPARA_ARMA"},
    {static_cast<int32_t>(FLAG_ATACA_DISTANCIA), "FLAG_ATACA_DISTANCIA"},
    {static_cast<int32_t>(FLAG_COGER_SOLTAR), "FLAG_COGER_SOLTAR"},
    {static_cast<int32_t>(FLAG_PUEDE_EMBESTIR), "FLAG_PUEDE_EMBESTIR"},
    {static_cast<int32_t>(FLAG_PUEDE_ASALTAR), "FLAG_PUEDE_ASALTAR"},
    {static_cast<int32_t>(FLAG_PUEDE_REPARAR), "FLAG_PUEDE_REPARAR"},
    {static_cast<int32_t>(FLAG_PUEDE_CONSTRUIR), "FLAG_PUEDE_CONSTRUIR"},
    {static_cast<int32_t>(FLAG_CRITTER), "FLAG_CRITTER"},
    {static_cast<int32_t>(FLAG_MANADA), "FLAG_MANADA"},
    {static_cast<int32_t>(FLAG_MAXIMO_DANYO), "FLAG_MAXIMO_DANYO"},
    {static_cast<int32_t>(FLAG_TROPA_ESPECIAL), "FLAG_TROPA_ESPECIAL"},
    {static_cast<int32_t>(FLAG_ANTIMAQUINA), "FLAG_ANTIMAQUINA"},
    {static_cast<int32_t>(FLAG_SIEMPRE_AGRESIVO), "FLAG_SIEMPRE_AGRESIVO"},
    {static_cast<int32_t>(FLAG_DISPARAR_MINIMO), "FLAG_DISPARAR_MINIMO"},
    {static_cast<int32_t>(FLAG_VOLADORA), "FLAG_VOLADORA"},
    {static_cast<int32_t>(FLAG_TRANSFORMA_CENTURION), "FLAG_TRANSFORMA_CENTURION"},
    {static_cast<int32_t>(FLAG_NO_CEGUERA), "FLAG_NO_CEGUERA"},
    {static_cast<int32_t>(FLAG_EXPLORADOR), "FLAG_EXPLORADOR"},
    {static_cast<int32_t>(FLAG_FAMILIAR), "FLAG_FAMILIAR"},
    {static_cast<int32_t>(FLAG_EVITA_ENEMIGOS), "FLAG_EVITA_ENEMIGOS"},
    {static_cast<int32_t>(FLAG_DESENFUNDA_ARMA), "FLAG_DESENFUNDA_ARMA"},
    {static_cast<int32_t>(FLAG_NO_ORIENTAR_AL_DISPARAR), "FLAG_NO_ORIENTAR_AL_DISPARAR"},
    {static_cast<int32_t>(FLAG_NO_PUEDE_CONSTRUIR), "FLAG_NO_PUEDE_CONSTRUIR"},
    {static_cast<int32_t>(FLAG_VISION_BOSQUES), "FLAG_VISION_BOSQUES"},
    {static_cast<int32_t>(FLAG_GIRAR_AL_ANDAR), "FLAG_GIRAR_AL_ANDAR"},
    {static_cast<int32_t>(FLAG_IGNORA_ATAQUES), "FLAG_IGNORA_ATAQUES"},
    {static_cast<int32_t>(FLAG_IGNORA_AGRESIVIDAD), "FLAG_IGNORA_AGRESIVIDAD"},
    {static_cast<int32_t>(FLAG_DERRIBA_ESCALAS), "FLAG_DERRIBA_ESCALAS"},
    {static_cast<int32_t>(FLAG_NO_ATAQUE), "FLAG_NO_ATAQUE"},
    {static_cast<int32_t>(FLAG_PUEDE_REALIZAR_CARGA), "FLAG_PUEDE_REALIZAR_CARGA"},
};

const TValorNombre kFlags2[] = {
    {FLAG_NO_ENGANCHAR_EN_CARRERA, "FLAG_NO_ENGANCHAR_EN_CARRERA"},
    {FLAG_DANYAR_EN_CARRERA, "FLAG_DANYAR_EN_CARRERA"},
    {FLAG_MOVIMIENTO_ORDENADO, "FLAG_MOVIMIENTO_ORDENADO"},
    {FLAG_POCA_MOVILIDAD, "FLAG_POCA_MOVILIDAD"},
    {FLAG_NOINTERPOLA_ANIM_E, "FLAG_NOINTERPOLA_ANIM_E"},
    {FLAG_HACE_INCLINACION, "FLAG_HACE_INCLINACION"},
    {FLAG_PUEDE_CURAR, "FLAG_PUEDE_CURAR"},
    {FLAG_MARINA, "FLAG_MARINA"},
    {FLAG_BOTON_ESPECIALES, "FLAG_BOTON_ESPECIALES"},
    {FLAG_RASTRO_HUMO_MIENTRAS_ANDA, "FLAG_RASTRO_HUMO_MIENTRAS_ANDA"},
    {FLAG_SOMBRA_ROTABLE, "FLAG_SOMBRA_ROTABLE"},
    {FLAG_ATACA_PROTEGIENDO, "FLAG_ATACA_PROTEGIENDO"},
    {FLAG_CENTRAR_EN_DISTRIBUCION, "FLAG_CENTRAR_EN_DISTRIBUCION"},
    {FLAG_ACK_CIVILIZACION, "FLAG_ACK_CIVILIZACION"},
};

// The logic map's cell flags that can block a unit's way.
constexpr uint32_t kCasillaNoPasable = 0x1;
constexpr uint32_t kCasillaPendiente1 = 0x20;
constexpr uint32_t kCasillaPendiente2 = 0x40;
constexpr uint32_t kCasillaPendiente3 = 0x80;
constexpr uint32_t kCasillaFinEscenario = 0x100000;
const TValorNombre kFlagsCasilla[] = {
    {0x1, "FLAG_NOPASABLE"},
    {0x10, "FLAG_PLANO"},
    {0x20, "FLAG_PENDIENTE1"},
    {0x40, "FLAG_PENDIENTE2"},
    {0x80, "FLAG_PENDIENTE3"},
    {0x100, "FLAG_ESTRUCTURA"},
    {0x200, "FLAG_PUENTE"},
    {0x400, "FLAG_MODIFICADA"},
    {0x800, "FLAG_PUERTA"},
    {0x1000, "FLAG_NO_ASALTABLE"},
    {0x2000, "FLAG_CONSTRUIBLE"},
    {0x8000, "FLAG_MURALLA_IMPASABLE"},
    {0x10000, "FLAG_INTERIOR_FORTALEZA"},
    {0x80000, "FLAG_ESTRUCTURA_PLANA"},
    {0x100000, "FLAG_FIN_ESCENARIO"},
    {0x200000, "FLAG_PIE_MURALLA"},
};

// The logic map's terrain types.
const TValorNombre kTerrenos[] = {
    {0, "NORMAL"},         {1, "ARENA"},   {2, "AGUA_PROFUNDA"}, {3, "ORILLA"},
    {4, "PRADERA"},        {5, "BOSQUE_LIGERO"}, {6, "BOSQUE_CERRADO"}, {7, "MURALLA"},
    {8, "BLOQUEADO"},      {9, "NIEVE"},   {10, "NO_USADO"},     {11, "FIN_ESCENARIO"},
};

const TValorNombre kOrdenesGrupo[] = {
    {0, "ORDEN_GRUPO_FILA1"}, {1, "ORDEN_GRUPO_FILA2"}, {2, "ORDEN_GRUPO_FILA3"},
    {3, "ORDEN_GRUPO_FILA4"}, {4, "ORDEN_GRUPO_FILA5"}, {5, "ORDEN_GRUPO_FILA6"},
    {6, "ORDEN_GRUPO_FILA7"}, {7, "ORDEN_GRUPO_FILA8"}, {8, "ORDEN_GRUPO_FILA9"},
    {9, "ORDEN_GRUPO_FILA10"},
};

const TValorNombre kTiposEspecial[] = {
    {ESPECIAL_CENTURION, "ESPECIAL_CENTURION"},
    {ESPECIAL_MEDICO, "ESPECIAL_MEDICO"},
    {ESPECIAL_MAQUINA, "ESPECIAL_MAQUINA"},
};

// The largest vision radius a unit may have.
constexpr int32_t kMaxRadioVision = 25;

void LiberarEnganches(CVectorDinamico<TEnganche*>* enganches) {
    if (!enganches) {
        return;
    }
    LiberarVector(*enganches, DestruirDefinicion<TEnganche>);
    DestruirDefinicion(enganches);
}

// Reads an attachment into a new record appended to the unit's. Returns 0, or 1 when out of
// memory.
int LeerNuevoEnganche(CVectorDinamico<TEnganche*>* enganches, CLectorDatos* lector) {
    return LeerEnVector(
        *enganches,
        [&](TEnganche* enganche) { return LeerEnganche(enganche, lector); },
        DestruirDefinicion<TEnganche>);
}

// The formation of the name that follows, or null when there is none of that name.
CDefFormacion* LeerNombreFormacion(CLectorDatos* lector) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    return BuscarDefFormacion(nombre);
}

}  // namespace

bool TDefUnidad::LeerCampoSimple(int32_t id, CLectorDatos* lector) {
    if (const TCampoEntero* c = BuscarCampo(kCamposEnteros, id)) {
        lector->LeerEntero(&(this->*c->campo), 0);
    } else if (const TCampoPar* p = BuscarCampo(kCamposPares, id)) {
        lector->LeerEntero(&(this->*p->campo)[0], 0);
        lector->LeerEntero(&(this->*p->campo)[1], 0);
    } else if (const TCampoFloat* f = BuscarCampo(kCamposFloat, id)) {
        float valor;
        lector->LeerFloat(&valor, 0.0f);
        this->*f->campo = valor * f->factor;
    } else if (const TCampoPunto* q = BuscarCampo(kCamposPuntos, id)) {
        if (q->campo3) {
            lector->LeerVector3(this->*q->campo3);
        } else {
            lector->LeerVector2(this->*q->campo2);
        }
    } else if (const TCampoTexto* t = BuscarCampo(kCamposTexto, id)) {
        LeerTexto(lector, this->*t->campo);
    } else if (const TCampoInterno* n = BuscarCampo(kCamposInternos, id)) {
        char nombre[kLongitudTextoDefinicion];
        LeerTexto(lector, nombre);
        this->*n->campo = InternarNombre(nombre);
    } else {
        return false;
    }
    return true;
}

void TDefUnidad::LeerUnidadAfin(CLectorDatos* lector) {
    char texto[kLongitudTextoDefinicion];
    LeerTexto(lector, texto);
    Liberar(unidadAfin);
    unidadAfin = DuplicarTexto(texto);
}

int TDefUnidad::LeerEstado(CLectorDatos* lector) {
    auto* estado = CrearDefinicion<TDanyoNombrado>();
    if (!estado) {
        return 1;
    }
    const int resultado = LeerDanyoNombrado(estado, lector);
    if (resultado != 0 || !danyosEstado.Anyadir(estado)) {
        DestruirDefinicion(estado);
        return resultado != 0 ? resultado : 1;
    }
    return 0;
}

void TDefUnidad::LeerFormacion(CLectorDatos* lector) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    if (CDefFormacion* formacion = BuscarDefFormacion(nombre)) {
        formaciones.Anyadir(formacion);
    }
}

void TDefUnidad::LeerHabilidad(CLectorDatos* lector) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    if (const char* interno = InternarNombre(nombre)) {
        // Out of memory loses only this ability, as the reader has no way to stop here.
        (void)habilidades.Insertar(interno, -1);
    }
}

void TDefUnidad::LeerFlagUnidad(CLectorDatos* lector) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    bool noEncontrado = false;
    const int32_t valor = BuscarValorPorNombre(nombre, kFlags, std::size(kFlags), &noEncontrado);
    if (!noEncontrado) {
        flags |= static_cast<uint32_t>(valor);
        return;
    }
    const int32_t valor2 = BuscarValorPorNombre(nombre, kFlags2, std::size(kFlags2), &noEncontrado);
    if (!noEncontrado) {
        flags2 |= static_cast<uint32_t>(valor2);
    } else {
        AvisarDefinicion("Flag de tipo de unidad %s desconocido", nombre);
    }
}

void TDefUnidad::LeerRadioRodeo(float* radio, CLectorDatos* lector) {
    lector->LeerFloat(radio, 0.0f);
    anchoRodeo = std::sqrt(radioRodeoX * radioRodeoX + radioRodeoY * radioRodeoY);
}

int TDefUnidad::LeerClave(int32_t id, CLectorDatos* lector) {
    if (LeerCampoSimple(id, lector)) {
        return 0;
    }
    switch (id) {
    case PC_ORDEN_GRUPO: {
        int32_t orden;
        if (LeerSimbolo(lector, kOrdenesGrupo, "Orden Grupo %s no definido", &orden)) {
            ordenGrupo = orden;
        }
        break;
    }
    case PC_FLAGSNOPASABLES:
        LeerFlag(lector, kFlagsCasilla, "Flag de casilla %s no definido", &flagsNoPasables);
        break;
    case PC_TERRENO: {
        int32_t terreno;
        if (LeerSimbolo(lector, kTerrenos, "Terreno %s no definido", &terreno)) {
            mascaraTerreno |= 1u << terreno;
        }
        break;
    }
    case PC_FLAG: LeerFlagUnidad(lector); break;
    case PC_RAD_VISION:
        lector->LeerEntero(&radioVision, 0);
        if (radioVision > kMaxRadioVision) {
            radioVision = kMaxRadioVision;
        }
        break;
    case PC_UNIDAD_AFIN: LeerUnidadAfin(lector); break;
    case PC_PCU: lector->LeerEntero(&pcu, 1); break;
    case PC_PCT: lector->LeerEntero(&pct, 1); break;
    case PC_RADIO_RODEO_X: LeerRadioRodeo(&radioRodeoX, lector); break;
    case PC_RADIO_RODEO_Y: LeerRadioRodeo(&radioRodeoY, lector); break;
    case PC_RADIO2_AGRESION:
        lector->LeerFloat(&radio2Agresion, 0.0f);
        radio2Agresion *= radio2Agresion;
        break;
    case PC_ESTADO: return LeerEstado(lector);
    case PC_ESPECIAL: return LeerEspecialUnidad(this, lector);
    case PC_FORMACION: LeerFormacion(lector); break;
    case PC_FORMACION_ESTANDAR: formacionEstandar = LeerNombreFormacion(lector); break;
    case PC_FORMACION_TROPA_PEQUENYA: formacionTropaPequenya = LeerNombreFormacion(lector); break;
    case PC_HABILIDAD: LeerHabilidad(lector); break;
    case PC_POSICIONES: return LeerPosiciones(&posiciones, lector);
    default: break;
    }
    return 0;
}

int TDefUnidad::Completar() {
    // A unit stopped by a slope class is stopped by every steeper one.
    if (flagsNoPasables & kCasillaPendiente1) {
        flagsNoPasables |= kCasillaPendiente2 | kCasillaPendiente3;
    } else if (flagsNoPasables & kCasillaPendiente2) {
        flagsNoPasables |= kCasillaPendiente3;
    }
    if (!(flags & FLAG_VOLADORA)) {
        flagsNoPasables |= kCasillaNoPasable | kCasillaFinEscenario;
    }
    if (!base) {
        AvisarDefinicion("Tipo de unidad %s sin base definida", tipo);
        return 1;
    }
    if (pcu == -1) {
        pcu = costeHabitantes;
    }
    return 0;
}

int TDefUnidad::Leer(CLectorDatos* lector) {
    ataqueEspecial = CrearDefinicion<TDanyo>();
    defensaEspecial = CrearDefinicion<TDanyo>();
    enganches = CrearDefinicion<CVectorDinamico<TEnganche*>>();
    if (!ataqueEspecial || !defensaEspecial || !enganches ||
        enganches->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ||
        habilidades.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ||
        posiciones.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    const int estado = LeerBloque(
        lector, kClaves, [&](int32_t id, CLectorDatos* bloque) { return LeerClave(id, bloque); });
    return estado != 0 ? estado : Completar();
}

TDanyoNombrado* TDefUnidad::BuscarDanyoEstado(const char* nombre) {
    return BuscarEnLista(danyosEstado, [&](const TDanyoNombrado* d) {
        return nombre && std::strcmp(d->nombre, nombre) == 0;
    });
}

bool TDefUnidad::TieneFormacion(const CDefFormacion* formacion) {
    return BuscarEnLista(formaciones, [&](const CDefFormacion* f) { return f == formacion; });
}

CDefFormacion* TDefUnidad::BuscarFormacionDeGrupo(const char* grupo) {
    return BuscarEnLista(formaciones, [&](const CDefFormacion* f) {
        return CompararSinMayusculas(f->grupo, grupo) == 0;
    });
}

bool TDefUnidad::TieneFormacionDeGrupo(const char* grupo) {
    return BuscarFormacionDeGrupo(grupo) != nullptr;
}

CDefFormacion* TDefUnidad::BuscarFormacionConFlags(uint32_t bits) {
    return BuscarEnLista(formaciones,
                         [&](const CDefFormacion* f) { return (f->flags & bits) == bits; });
}

const CDefFormacion* TDefUnidad::DarFormacionMuralla() const {
    for (auto* nodo = formaciones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CDefFormacion* f = nodo->elemento;
        if ((f->flags & FLAG_MURALLA) && !(f->flags & FLAG_FUEGO)) {
            return f;
        }
    }
    return nullptr;
}

CDefFormacion* TDefUnidad::DarFormacionFuego(bool enMuralla) {
    return BuscarEnLista(formaciones, [&](const CDefFormacion* f) {
        return (f->flags & FLAG_FUEGO) && ((f->flags & FLAG_MURALLA) != 0) == enMuralla;
    });
}

bool TDefUnidad::TienePosicionesMaquina() const {
    if (!formacionEstandar) {
        return false;
    }
    for (int32_t f = 0; f < formacionEstandar->numFilasMaquina; f++) {
        const CFilaPosicionesMaquina& fila = formacionEstandar->filasMaquina[f];
        for (int i = 0; i < fila.DarNumElementos(); i++) {
            if (fila[i]->texto[0] != '\0') {
                return true;
            }
        }
    }
    return false;
}

float TDefUnidad::DarRadioRodeo2() const {
    if (radioRodeoX != 0.0f && radioRodeoY != 0.0f) {
        return radioRodeoX * radioRodeoX + radioRodeoY * radioRodeoY;
    }
    return anchoRodeo * anchoRodeo;
}

bool TDefUnidad::ExisteUnidadEnRaza(const char* identificador) const {
    return BuscarDefUnidadPorIdentificador(identificador, raza) != nullptr;
}

bool TDefUnidad::ExisteEstructuraEnRaza(const char* tipoEstructura) const {
    return BuscarDefEstructuraDeRaza(tipoEstructura, raza) != nullptr;
}

int LeerEspecialUnidad(TDefUnidad* unidad, CLectorDatos* lector) {
    return LeerBloque(lector, kClavesEspecial, [&](int32_t id, CLectorDatos* bloque) {
        char nombre[kLongitudTextoDefinicion];
        switch (id) {
        case PC_ESP_ARMA:
            // Weapons are filed by unit type: *TIPO must come before *ESPECIAL.
            LeerTexto(bloque, nombre);
            unidad->armaEspecial = BuscarDefArma(unidad->tipo, nombre);
            return 0;
        case PC_ESP_ATAQUE: return LeerDanyo(unidad->ataqueEspecial, bloque);
        case PC_ESP_DEFENSA: return LeerDanyo(unidad->defensaEspecial, bloque);
        case PC_ESP_TIPO:
            LeerSimbolo(bloque, kTiposEspecial, "Tipo de especial %s no reconocido",
                        &unidad->tipoEspecial);
            return 0;
        case PC_ESP_ENGANCHE: return LeerNuevoEnganche(unidad->enganches, bloque);
        default: return 1;
        }
    });
}

int LeerEnganche(TEnganche* enganche, CLectorDatos* lector) {
    *enganche = TEnganche{};
    return LeerBloque(lector, kClavesEnganche, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_ENG_REPRESENTACION: LeerTexto(bloque, enganche->representacion); break;
        case PC_ENG_REF_POS: bloque->LeerVector2(enganche->refPos); break;
        case PC_ENG_REF_UNIDAD:
            bloque->LeerEntero(&enganche->refUnidad[0], 0);
            bloque->LeerEntero(&enganche->refUnidad[1], 0);
            enganche->refUnidadPuesta = true;
            break;
        case PC_ENG_POSICION: bloque->LeerVector2(enganche->posicion); break;
        default: break;
        }
        return 0;
    });
}

int LeerPosiciones(CVectorDinamico<TParFloat>* posiciones, CLectorDatos* lector) {
    return LeerBloque(lector, kClavesPosiciones, [&](int32_t id, CLectorDatos* bloque) {
        if (id != PC_POSICION) {
            return 0;
        }
        float par[2];
        bloque->LeerVector2(par);
        return posiciones->Insertar(TParFloat{par[0], par[1]}, -1);
    });
}

int LeerDefUnidad(CLectorDatos* lector) {
    auto* unidad = CrearDefinicion<TDefUnidad>();
    if (!unidad) {
        return 1;
    }
    int estado = unidad->Leer(lector);
    if (estado == 0 && !DarListaDefUnidades()->Anyadir(unidad)) {
        estado = 1;
    }
    if (estado != 0) {
        LiberarDefUnidad(unidad);
    }
    return estado;
}

void LiberarDefUnidad(TDefUnidad* unidad) {
    if (!unidad) {
        return;
    }
    while (auto* nodo = unidad->danyosEstado.DarCabeza()) {
        DestruirDefinicion(nodo->elemento);
        unidad->danyosEstado.QuitarNodo(nodo);
    }
    unidad->formaciones.Vaciar();
    LiberarEnganches(unidad->enganches);
    unidad->habilidades.End();
    unidad->posiciones.End();
    DestruirDefinicion(unidad->ataqueEspecial);
    DestruirDefinicion(unidad->defensaEspecial);
    Liberar(unidad->unidadAfin);
    DestruirDefinicion(unidad);
}
