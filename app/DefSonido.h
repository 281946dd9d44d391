#pragma once
// The game's sound definitions: every sound is named by a four-character code and described in
// "Def\DefSonidos.dat" (and the files it includes) by the samples it may play, its flags, its
// type (which volume control applies), its polyphony, volume, pitch and volume spread and the
// waits between repetitions. Definitions live in one global list in file order.
#include <cstdint>

#include "base/Lista.h"
#include "base/VectorDinamico.h"

// Behaviour flags of a definition.
enum : uint32_t {
    FLAG_SONIDO_CORTO = 0x1,
    FLAG_STREAM = 0x2,
    FLAG_IGNORAR_SI_MAX_POLIFONIA = 0x4,
    FLAG_PRIORIDAD_BAJA = 0x8,
    FLAG_LOOP = 0x10,
    FLAG_SIN_LOCALIZACION = 0x20,
    FLAG_ACK = 0x40,
    FLAG_LIMITAR_DISTANCIA_MAX = 0x80,
    FLAG_LOOP_ENTRE_SAMPLES = 0x100,
    FLAG_FADE_OUT = 0x200,
    FLAG_POS_INICIO_ALEATORIA = 0x400,
    FLAG_GENERICO = 0x800,
    // Never stored: reading it sets FLAG_POS_INICIO_ALEATORIA (and raises a sound's transposition).
    FLAG_EVITAR_ACOPLE = 0x1000,
    FLAG_GENERICO_ROMANO = 0x2000,
    FLAG_GENERICO_BARBARO = 0x4000,
    FLAG_GENERICO_EGIPCIO = 0x8000,
    FLAG_TESTEAR_PRIORIDAD = 0x10000,
};

// Sound types: each selects the sound manager's volume control of that index.
enum : int32_t {
    TIPO_EFECTO = 0,
    TIPO_MUSICA = 1,
    TIPO_AMBIENTE = 2,
    TIPO_VOZ = 3,
    TIPO_INTERFAZ = 4,
    NUM_TIPOS_SONIDO = 5,
};

constexpr int kLongNombreSample = 256;
constexpr int32_t kPolifoniaDefecto = 4;
// A transposition that lets a copy start in phase with another is raised to this by
// FLAG_EVITAR_ACOPLE.
constexpr float kTransposicionAcople = 1.1f;

struct TNombreSample {
    char nombre[kLongNombreSample];
};

struct TDefSonido {
    TDefSonido();
    ~TDefSonido();
    TDefSonido(const TDefSonido&) = delete;
    TDefSonido& operator=(const TDefSonido&) = delete;

    int DarNumFicheros() const { return ficheros.DarNumElementos(); }
    const char* DarFichero(int indice) const { return ficheros[indice].nombre; }

    uint32_t codigo = 0;  // first four characters of *NOMBRE, the first in the lowest byte
    CVectorDinamico<TNombreSample> ficheros;  // one empty name when the block gives none
    uint32_t flags = 0;
    int32_t tipo = TIPO_EFECTO;
    int32_t polifonia = kPolifoniaDefecto;
    float transposicion = 1.0f;     // each start plays at a speed between 1/t and t
    float variacionVolumen = 0.0f;  // in [-1, 1]
    char* alias = nullptr;          // owned; kept, not used
    float volumen = 1.0f;
    int32_t esperaMin = 0;  // logic ticks
    int32_t esperaMax = 0;
    int32_t prioridad = 0;
};

// The four characters of a name packed as a code, the first in the lowest byte; a shorter name
// leaves the high bytes 0.
uint32_t CodigoDeNombre(const char* nombre);

// Reads a definition file and appends its definitions to the global list. Non-zero when the file
// cannot be opened (the list then stays as it was), nests too deep or holds no item, otherwise
// the result of its last top-level item.
[[nodiscard]] int CargarDefinicionesSonido(const char* fichero);
// The first global definition whose code is the name's; null unless the name has exactly four
// characters.
TDefSonido* BuscarDefinicionSonido(const char* nombre);
CLista<TDefSonido*>* DarListaDefinicionesSonido();
// Frees every definition.
void LiberarDefinicionesSonido();
