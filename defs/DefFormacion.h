#pragma once
// Formations: how a troop's soldiers stand (soldiers per row by a small formula, spacing,
// insertion side, noise), the bonuses a formation gives, the weapons used in it and the named
// positions of the soldiers that serve a machine. All formations live in one store, in file
// order, from CargarFormaciones to LiberarFormaciones.
#include <cstdint>

#include "base/VectorDinamico.h"
#include "defs/Danyo.h"

class CLectorDatos;
struct TDefArma;

// Mobility of a formation.
enum : int32_t { MOVILIDAD_RIGIDA = 0, MOVILIDAD_MOVIL = 1, MOVILIDAD_SEMIESTATICA = 2 };
// From which side a row is filled.
enum : int32_t { INSERCION_IZQUIERDA = 0, INSERCION_CENTRO = 1, INSERCION_DERECHA = 2 };
// Operations of the soldiers-per-row formula.
enum : int32_t {
    OPERACION_SQRT_UP = 0,
    OPERACION_SQRT_DOWN = 1,
    OPERACION_DIV_UP = 2,
    OPERACION_DIV_DOWN = 3,
    OPERACION_CONST = 4,
    OPERACION_PLUS = 5,
    OPERACION_MUL = 6,
};
// Special soldiers (a unit's special type, a formation's needed specials).
enum : int32_t { ESPECIAL_CENTURION = 0, ESPECIAL_MEDICO = 1, ESPECIAL_MAQUINA = 2 };
// Kinds of machine positions.
enum : int32_t {
    POSICION_ESTIRAR = 0,
    POSICION_ACOMPANYAR_D = 1,
    POSICION_ACOMPANYAR_I = 2,
    POSICION_CARGAR_MAQUINA = 3,
    POSICION_CARGAR_MUNICION = 4,
    POSICION_DISPARAR = 5,
    POSICION_EMPUJAR = 6,
    POSICION_BALANCEAR_D = 7,
    POSICION_BALANCEAR_B = 8,
    POSICION_BALANCEAR_C = 9,
    POSICION_LLEVAR_F1_D = 10,
    POSICION_LLEVAR_F1_I = 11,
    POSICION_LLEVAR_F2_D = 12,
    POSICION_LLEVAR_F2_I = 13,
    POSICION_LLEVAR_F3_D = 14,
    POSICION_LLEVAR_F3_I = 15,
    POSICION_CABALLO_1 = 16,
    POSICION_CABALLO_2 = 17,
};
// Formation flags.
enum : uint32_t {
    FLAG_NOSELECCIONABLE = 0x1,
    FLAG_ATAQUE = 0x2,
    FLAG_GIRO_DER = 0x4,
    FLAG_GIRO_IZQ = 0x8,
    FLAG_NOORIENTAR = 0x10,
    FLAG_NOESTABLE = 0x20,
    FLAG_TORTUGA = 0x40,
    FLAG_FUEGO_DISPERSO = 0x80,
    FLAG_FUEGO_CONCENTRADO = 0x100,
    FLAG_PLANTADA = 0x200,
    FLAG_OFENSIVA = 0x400,
    FLAG_DEFENSIVA = 0x800,
    FLAG_ARMAS_LEVANTADAS = 0x1000,
    FLAG_STANDARD = 0x2000,
    FLAG_POSICIONES = 0x4000,
    FLAG_APROXIMACION = 0x8000,
    FLAG_FUEGO = 0x10000,
    FLAG_DISTRIBUCION_DESORDENADA = 0x20000,
    FLAG_MURALLA = 0x40000,
    FLAG_NO_EMBOSCADA_BOSQUE = 0x80000,
    FLAG_NO_EMBOSCADA_PRADERA = 0x100000,
    FLAG_MOVIBLE = 0x200000,
    FLAG_CARGAR = 0x400000,
    FLAG_CORRER = 0x800000,
    FLAG_FRENAR = 0x1000000,
};

// A named place around a machine, offset from the troop before turning.
struct TPosicionMaquina {
    float x = 0.0f;
    float y = 0.0f;
    char texto[kLongitudTextoDefinicion] = {};
    int32_t tipo = 0;
};

// One row of machine positions.
using CFilaPosicionesMaquina = CVectorDinamico<TPosicionMaquina*>;

class CDefFormacion {
public:
    CDefFormacion() = default;
    ~CDefFormacion();
    CDefFormacion(const CDefFormacion&) = delete;
    CDefFormacion& operator=(const CDefFormacion&) = delete;

    // Reads the record's block from a file of that many bytes (its counts cannot be larger than
    // the file has room for). Returns 0, or 1 when a keyword or line is refused (the formation is
    // then unusable and is freed by the caller).
    [[nodiscard]] int Leer(CLectorDatos* lector, int64_t tamanoFichero);
    // Soldiers per row for a troop of that many soldiers.
    int32_t EvaluarFuncion(int32_t numUnidades) const;

    int32_t tiempoActivacion = 0;
    int32_t movilidad = 0;
    int32_t protegerTropa = 0;
    int32_t minimoUnidadesAtaque = 0;
    int32_t minimoUnidades = 0;
    int32_t maximoUnidades = 0;
    bool especial = false;
    int32_t tipoEspecial = 0;
    bool magia = false;
    int32_t gastoMagia = 0;
    float velocidad = 0.0f;
    float velocidadCorrer = 0.0f;
    TDefArma* armaDistancia = nullptr;
    TDefArma* armaCuerpoCuerpo = nullptr;
    TDefArma* armaFuego = nullptr;
    TDefArma* armaDesmantelar = nullptr;
    TDefArma* armaPegado = nullptr;
    TDefArma* armaDefensaMaquina = nullptr;
    char defensa[kLongitudTextoDefinicion] = {};
    TDanyo* bonificacionDefensa = nullptr;  // owned
    TDanyo* bonificacionDanyo = nullptr;    // owned
    float bonificacionRango = 0.0f;
    float bonificacionPrecision = 0.0f;
    float* funcion = nullptr;                       // owned
    CFilaPosicionesMaquina* filasMaquina = nullptr;  // owned, numFilasMaquina rows
    int32_t numFilasMaquina = 0;
    int32_t longitudFuncion = 0;
    int32_t insercion = 0;
    float amplitudF = 0.0f;
    float amplitudC = 0.0f;
    float noiseX = 0.0f;
    float noiseY = 0.0f;
    int32_t claveDefecto = 0;
    int32_t icono[2] = {};
    int32_t idIcono = 0;
    char tooltip[kLongitudTextoDefinicion] = {};
    bool tortuga = false;
    char identificador[kLongitudTextoDefinicion] = {};
    uint32_t flags = 0;
    char grupo[kLongitudTextoDefinicion] = {};
    uint32_t especialesNecesarios = 0;
    int32_t manaConsume = 0;
    int32_t manaInicial = 0;

private:
    void LiberarContenido();
    [[nodiscard]] int LeerFuncion(CLectorDatos* lector, int64_t tamanoFichero);
    [[nodiscard]] int LeerPosicionesMaquina(CLectorDatos* lector, int64_t tamanoFichero);
    [[nodiscard]] int CrearFilasMaquina(int32_t numFilas, int64_t tamanoFichero);
    [[nodiscard]] int LeerPosicionMaquina(CLectorDatos* lector);
};

// Frees the formations held, then reads a formations file into a new store; on failure frees
// everything read. Returns the read status (0 success).
[[nodiscard]] int CargarFormaciones(const char* fichero);
// Frees every formation and the store.
void LiberarFormaciones();
// Reads a formations file (and the files it includes) into the store; the first failure ends it.
[[nodiscard]] int LeerFicheroFormaciones(const char* fichero);
// Reads one formation from a file of that many bytes. Null on failure; the status is stored
// when asked.
[[nodiscard]] CDefFormacion* LeerDefFormacion(CLectorDatos* lector, int64_t tamanoFichero,
                                              int* estado);

int DarNumeroFormaciones();
CVectorDinamico<CDefFormacion*>* DarFormaciones();
// The first formation of that identifier (without regard to case), else null.
CDefFormacion* BuscarDefFormacion(const char* identificador);
// The first formation whose default key equals the key, else null.
CDefFormacion* BuscarDefFormacionPorClave(int32_t clave);
// 0 when the text is "DEFAULT" (without regard to case), else -1.
int32_t EsFormacionDefault(const char* texto);

int DarNumeroPosicionesMaquina();
const char* DarNombrePosicionMaquina(int indice);
int DarNumeroOperacionesFormacion();
const char* DarNombreOperacionFormacion(int indice);
int DarNumeroMovilidades();
const char* DarNombreMovilidad(int indice);
int DarNumeroInserciones();
const char* DarNombreInsercion(int indice);
