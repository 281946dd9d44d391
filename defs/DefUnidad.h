#pragma once
// A unit type (a soldier and the troop it forms) or a critter: body, speed and sizes, life and
// mana, costs and limits, interface icons, formations and abilities, damage by state, and the
// special block of centurions, medics and machines.
#include <cstdint>

#include "base/Lista.h"
#include "base/VectorDinamico.h"
#include "defs/Danyo.h"
#include "defs/LecturaDefiniciones.h"

class CDefFormacion;
struct TDefArma;

// Unit flags, first word.
enum : uint32_t {
    FLAG_CONTENEDOR = 0x1,
    FLAG_ESQUIVABLE = 0x2,
    FLAG_PREPARA_ARMA = 0x4,
    FLAG_ATACA_DISTANCIA = 0x8,
    FLAG_CRITTER = 0x10,
    FLAG_COGER_SOLTAR = 0x20,
    FLAG_PUEDE_EMBESTIR = 0x40,
    FLAG_PUEDE_ASALTAR = 0x80,
    FLAG_PUEDE_REPARAR = 0x100,
    FLAG_PUEDE_CONSTRUIR = 0x200,
    FLAG_MANADA = 0x400,
    FLAG_MAXIMO_DANYO = 0x800,
    FLAG_TROPA_ESPECIAL = 0x1000,
    FLAG_ANTIMAQUINA = 0x2000,
    FLAG_SIEMPRE_AGRESIVO = 0x4000,
    FLAG_DISPARAR_MINIMO = 0x8000,
    FLAG_VOLADORA = 0x10000,
    FLAG_TRANSFORMA_CENTURION = 0x20000,
    FLAG_NO_CEGUERA = 0x40000,
    FLAG_EXPLORADOR = 0x80000,
    FLAG_FAMILIAR = 0x100000,
    FLAG_EVITA_ENEMIGOS = 0x200000,
    FLAG_DESENFUNDA_ARMA = 0x400000,
    FLAG_NO_ORIENTAR_AL_DISPARAR = 0x800000,
    FLAG_NO_PUEDE_CONSTRUIR = 0x1000000,
    FLAG_VISION_BOSQUES = 0x2000000,
    FLAG_GIRAR_AL_ANDAR = 0x4000000,
    FLAG_IGNORA_ATAQUES = 0x8000000,
    FLAG_IGNORA_AGRESIVIDAD = 0x10000000,
    FLAG_DERRIBA_ESCALAS = 0x20000000,
    FLAG_NO_ATAQUE = 0x40000000,
    FLAG_PUEDE_REALIZAR_CARGA = 0x80000000,
};

// Unit flags, second word.
enum : uint32_t {
    FLAG_NO_ENGANCHAR_EN_CARRERA = 0x1,
    FLAG_DANYAR_EN_CARRERA = 0x2,
    FLAG_MOVIMIENTO_ORDENADO = 0x4,
    FLAG_POCA_MOVILIDAD = 0x8,
    FLAG_NOINTERPOLA_ANIM_E = 0x10,
    FLAG_HACE_INCLINACION = 0x20,
    FLAG_PUEDE_CURAR = 0x40,
    FLAG_MARINA = 0x80,
    FLAG_BOTON_ESPECIALES = 0x100,
    FLAG_RASTRO_HUMO_MIENTRAS_ANDA = 0x200,
    FLAG_SOMBRA_ROTABLE = 0x400,
    FLAG_ATACA_PROTEGIENDO = 0x800,
    FLAG_CENTRAR_EN_DISTRIBUCION = 0x1000,
    FLAG_ACK_CIVILIZACION = 0x2000,
};

// Rows of the group order: ORDEN_GRUPO_FILA1 to ORDEN_GRUPO_FILA10.
enum : int32_t { ORDEN_GRUPO_FILA1 = 0, ORDEN_GRUPO_FILA10 = 9 };

// A point on the ground (x, z) of a unit's or structure's list of positions.
struct TParFloat {
    float x = 0.0f;
    float y = 0.0f;
};

// A part hooked to a machine (a horse, a wheel): what represents it and where it goes.
struct TEnganche {
    char representacion[kLongitudTextoDefinicion] = {};
    bool refUnidadPuesta = false;
    int32_t refUnidad[2] = {};
    float refPos[2] = {};
    float posicion[2] = {};
};

struct TDefUnidad {
    TDefUnidad() = default;
    TDefUnidad(const TDefUnidad&) = delete;
    TDefUnidad& operator=(const TDefUnidad&) = delete;

    // Reads the record's block with its defaults and post-processing. Returns 0, or the status
    // that failed it.
    [[nodiscard]] int Leer(CLectorDatos* lector);

    // The first state damage of that name (with case), else null.
    TDanyoNombrado* BuscarDanyoEstado(const char* nombre);
    bool TieneFormacion(const CDefFormacion* formacion);
    // The first formation of the group (without regard to case), else null.
    CDefFormacion* BuscarFormacionDeGrupo(const char* grupo);
    bool TieneFormacionDeGrupo(const char* grupo);
    // The first formation whose flags hold all the bits, else null.
    CDefFormacion* BuscarFormacionConFlags(uint32_t bits);
    // The first wall formation that is not a fire one.
    const CDefFormacion* DarFormacionMuralla() const;
    // The first fire formation that is a wall one exactly when enMuralla.
    CDefFormacion* DarFormacionFuego(bool enMuralla);
    // Whether the standard formation names a machine position.
    bool TienePosicionesMaquina() const;
    // Square of the surround radius.
    float DarRadioRodeo2() const;
    // Whether this unit's race has a unit of that identifier.
    bool ExisteUnidadEnRaza(const char* identificador) const;
    // Whether this unit's race builds a structure of that kind.
    bool ExisteEstructuraEnRaza(const char* tipo) const;

    int32_t ordenGrupo = 0;
    int32_t manaInicial = 30000;
    int32_t manaCrecimiento = 0;
    uint32_t flagsNoPasables = 0;
    uint32_t mascaraTerreno = 0;
    uint32_t flags = 0;
    uint32_t flags2 = 0;
    int32_t vida = 0;
    int32_t radioVision = 0;
    int32_t radioOlfato = 0;
    const char* base = nullptr;          // interned
    const char* tipoFamiliar = nullptr;  // interned
    char* unidadAfin = nullptr;          // owned
    int32_t categoriaCarga = 0;
    int32_t capacidadCarga = 0;
    char idTexIconoTropa[kLongitudTextoDefinicion] = {};
    int32_t idTexPInfo = 0;
    int32_t idTexPInfoGrande = 0;
    int32_t coordIconoTropa = 0;
    int32_t coordPInfo[2] = {};
    int32_t coordPInfoGrande[2] = {};
    int32_t coordOrden[2] = {};
    int32_t idTexOrden = 0;
    int32_t coordConstruir[2] = {2, 0};
    int32_t idTexConstruir = 2;
    int32_t idSombra = 0;
    int32_t maxPesoAtacantes = 30;
    int32_t pesoPropioAtacante = 10;
    int32_t maxTropas = 0;
    int32_t ritmoReparacion = 0;
    float costeEntrenamiento = 0.0f;
    int32_t costeHabitantes = 1;
    int32_t incrementoEntrenamiento = 0;
    int32_t maxReparar = 15;
    int32_t maxConstruir = 30;
    int32_t maxUnidadesTropa = 16;
    int32_t ocupacion = 1;
    int32_t potenciaTropa = 100;
    int32_t repososE = 1;
    int32_t andaresE = 0;
    int32_t correrE = 0;
    int32_t ordenacionZonaInfo = 0;
    int32_t danyoCarrera = 0;
    int32_t pcu = 1;
    int32_t pct = 1;
    int32_t puntosHonor = 0;
    int32_t minDivision = 10;
    float udsConstruccion = 0.0f;
    float factorConstruccion = 0.0f;
    float factorReparacion = 50.0f;
    float anchoSombra = 0.2f;
    float altoSombra = 0.2f;
    float ancho = 0.6f;
    float alto = 1.0f;
    float anchoRodeo = 0.0f;
    float distanciaAsalto = 0.0f;
    float radioRodeoX = 0.0f;
    float radioRodeoY = 0.0f;
    float alturaRampa = 0.0f;
    float anchoRampaX = 0.0f;
    float anchoRampaY = 0.0f;
    float velocidad = 0.0f;
    float velocidadGiro = 0.0f;
    float alturaProyectil = 0.0f;
    float velocidadProyectil = 0.1f;
    float radio2Agresion = 125.0f;
    char tipo[kLongitudTextoDefinicion] = {};
    char raza[kLongitudTextoDefinicion] = {};
    char identificador[kLongitudTextoDefinicion] = {};
    char nombreUnidad[kLongitudTextoDefinicion] = {};
    char nombreTraducible[kLongitudTextoDefinicion] = {};
    // *GRUPO_SELECCION: the group of unit types a type selection takes together (empty: none).
    char grupoSeleccion[kLongitudTextoDefinicion] = {};
    CLista<TDanyoNombrado*> danyosEstado;   // owns its records
    CLista<CDefFormacion*> formaciones;     // the formations belong to their store
    CDefFormacion* formacionEstandar = nullptr;
    // *FORMACION_TROPA_PEQUENYA: what a table formation turns into below ten soldiers (null: none).
    CDefFormacion* formacionTropaPequenya = nullptr;
    char motor[kLongitudTextoDefinicion] = {};
    TDanyo* ataqueEspecial = nullptr;   // owned
    TDanyo* defensaEspecial = nullptr;  // owned
    int32_t tipoEspecial = -1;
    TDefArma* armaEspecial = nullptr;
    CVectorDinamico<TEnganche*>* enganches = nullptr;  // owned, with its records
    float posicionProyectil[3] = {};
    float puntoInsercion[3] = {};
    float posicionFamiliar[3] = {};
    float centroRodeo[2] = {};
    CVectorDinamico<const char*> habilidades;  // interned names
    CVectorDinamico<TParFloat> posiciones;
    int32_t manaMaximo = 1000;
    int32_t experienciaPorMuerte = 0;
    int32_t experienciaPorMorir = 0;
    int32_t regeneracion = 0;
    float radioAccionCenturion = 0.0f;
    float cantidadHumoRastro = 1.0f;
    // *DESPLAZAMIENTO_MAQUINA: how far behind the troop's point a machine reaches; its special
    // soldiers stand beyond it.
    float desplazamientoMaquina = 0.0f;

private:
    [[nodiscard]] int LeerClave(int32_t id, CLectorDatos* lector);
    bool LeerCampoSimple(int32_t id, CLectorDatos* lector);
    void LeerUnidadAfin(CLectorDatos* lector);
    [[nodiscard]] int LeerEstado(CLectorDatos* lector);
    void LeerFormacion(CLectorDatos* lector);
    void LeerHabilidad(CLectorDatos* lector);
    void LeerFlagUnidad(CLectorDatos* lector);
    void LeerRadioRodeo(float* radio, CLectorDatos* lector);
    [[nodiscard]] int Completar();
};

// Reads a *UNIDAD or *CRITTER record and lists it. Returns 0, or the failure (the record is then
// freed and nothing is listed).
[[nodiscard]] int LeerDefUnidad(CLectorDatos* lector);
// Reads the *ESPECIAL block of a unit. Returns 0, or 1 on a keyword the block does not take.
[[nodiscard]] int LeerEspecialUnidad(TDefUnidad* unidad, CLectorDatos* lector);
// Reads an *ENGANCHE block into a zeroed record. Returns the block's open status.
[[nodiscard]] int LeerEnganche(TEnganche* enganche, CLectorDatos* lector);
// Reads a block of *POSICION lines, appending each pair. Returns the block's open status.
[[nodiscard]] int LeerPosiciones(CVectorDinamico<TParFloat>* posiciones, CLectorDatos* lector);
// Frees a unit definition with everything it owns; null is ignored.
void LiberarDefUnidad(TDefUnidad* unidad);
