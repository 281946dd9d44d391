#pragma once
// The attitude of a computer player: the thresholds, advantages, weights and timings its
// objectives and tactics decide by, and the troop-type groups it trains with their shares. Built
// from defaults, then "Def\ActitudIA.dat", then the strategy's own file:
//
//     {
//         *NOMBRE "Prudente"
//         *POT_MIN_LANZAR_ATAQUE 20000
//         *GRUPO_TROPAS_ENTRENAR PESADAS 70
//         *DIFICULTAD 2 { *VENTAJA_MINIMA_ATAQUE 1.4 }     // read only at difficulty 2
//     }
//
// A keyword given without a value takes its default. Scripts change single values by name.
#include <cstddef>
#include <cstdint>

#include "base/Lista.h"

class CArchivo;
class CContextoSerializacion;
class CLectorDatos;
class CValorScript;

// Room of the attitude's name and of a group's name, terminator included.
constexpr int kLongitudNombreActitud = 256;

struct TGrupoEntrenamiento {
    char nombre[kLongitudNombreActitud] = {};
    int32_t porcentaje = 0;
};

struct TActitudIA {
    TActitudIA() = default;
    ~TActitudIA();
    TActitudIA(const TActitudIA&) = delete;
    TActitudIA& operator=(const TActitudIA&) = delete;

    // Clears the loaded flag.
    void End() { cargada = false; }
    // The record inside its strategy's: its name, the parameters in their stored order, the
    // groups. Loading replaces the groups and marks it loaded. 0, 1 without an archive, or the
    // first failing step's code.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto);

    bool cargada = false;
    char nombre[kLongitudNombreActitud] = {};

    // Village defence.
    int32_t potMinDefensaPueblo = 0;
    int32_t potDeseadaDefensaPueblo = 0;
    float ventajaMinimaDefensaPueblo = 0.0f;
    float ventajaDeseadaDefensaPueblo = 0.0f;
    int32_t potMinPuestoTorreDefensa = 0;
    float pedirRefuerzosDefPueblo = 0.0f;
    bool defensaPuebloStand = false;
    int32_t segsHastaConstruirTorres = 0;
    // Village attack.
    int32_t potDeseadaAtaquePueblo = 0;
    int32_t potMinimaAtaquePueblo = 0;
    int32_t potMinAbsolutoAtaquePueblo = 0;
    float ventajaMinimaAtaquePueblo = 0.0f;
    float ventajaDeseadaAtaquePueblo = 0.0f;
    bool moverAPuebloOfensivo = false;
    float viabPuebloRetirarse = 0.0f;
    int32_t minimasUnidadesConstruyendo = 0;
    // Attacks in the field.
    float ventajaMinimaAtaque = 0.0f;
    float ventajaDeseadaAtaque = 0.0f;
    int32_t potMinLanzarAtaque = 0;
    int32_t potMinCazaYCaptura = 0;
    int32_t numPueblosPrefAtaque = 0;
    float ventajaIrGanando = 0.0f;
    int32_t maxTropasExplorando = 0;
    // Support of allies.
    int32_t potMinApoyoAliado = 0;
    int32_t potMaxApoyoAliado = 0;
    int32_t tiempoEsperaApoyoAliado = 0;
    bool apoyoPrioritario = false;
    // Exploration.
    int32_t explorarMaxTiempoVisible = 0;
    int32_t explorarResolucion = 0;
    float explorarFactorDistancia = 0.0f;
    float explorarFactorDistOtros = 0.0f;
    float explorarFactorCuadrosLibres = 0.0f;
    float explorarFactorEstructuras = 0.0f;
    float explorarFactorPueblos = 0.0f;
    float explorarFactorVisibilidad = 0.0f;
    float explorarFactorRandom = 0.0f;
    float explorarFactorPosInicio = 0.0f;
    float explorarFactorEnemigos = 0.0f;
    float explorarFactorVistaYa = 0.0f;
    // Influence map.
    int32_t resolucionMapaInfluencia = 0;
    float decayPotenciaTropas = 0.0f;
    float thresoldPotenciaTropas = 0.0f;
    // Village and reinforcement evaluation.
    float evalPuebloFactorNumHabs = 0.0f;
    float evalPuebloFactorNecesidad = 0.0f;
    float evalPuebloFactorFacilDef = 0.0f;
    float evalPuebloFactorPotEnemiga = 0.0f;
    float evalPuebloFactorDistancia = 0.0f;
    float evalPuebloMaxNumHabs = 0.0f;
    float evalPuebloMaxNecesidad = 0.0f;
    float evalPuebloMaxFacilDef = 0.0f;
    float evalPuebloMaxPotEnemiga = 0.0f;
    float evalPuebloMaxDistancia = 0.0f;
    float evalRefuerzoFactorDistancia = 0.0f;
    float evalRefuerzoMaxDistancia = 0.0f;
    float evalVentajaEnCurso = 0.0f;
    float evalPuebloVsRefuerzo = 0.0f;

    // The groups it trains, in file order (owned).
    CLista<TGrupoEntrenamiento*> gruposEntrenar;
};

// Every parameter to its default, the name "Default", the groups "PESADAS" 60 and "DISTANCIA"
// 40; loaded.
void PonerValoresPorDefecto(TActitudIA* actitud);
// The defaults, then "Def\ActitudIA.dat", then the named file (null: none), each read with the
// difficulty; a later value replaces an earlier one and a file that cannot be read is skipped
// without a message. 0.
int CargarActitudIA(TActitudIA* actitud, const char* fichero, int32_t dificultad);
// One pass over the block that starts at the reader's position: "*DIFICULTAD n" blocks are read
// only when n is the difficulty; the first "*GRUPO_TROPAS_ENTRENAR" of the pass first drops the
// groups known so far. Loaded after it. 0, or 1 when the block cannot be opened.
int LeerActitudIA(TActitudIA* actitud, CLectorDatos* lector, int32_t dificultad);
// Sets the parameter of that script name (the keyword without its asterisk, case matters): an
// integer takes the value truncated toward zero, a float the value, a bool the value as a bool.
// 0; 1 with "La variable %s no existe" (or "Parametros Incorrectos" for a value that is no
// number) in the error text, nothing changed.
[[nodiscard]] int SetParamActitud(TActitudIA* actitud, const char* nombre,
                                  const CValorScript& valor, char* error, size_t tamError);
