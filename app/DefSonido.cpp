#include "app/DefSonido.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/ModoAplicacion.h"
#include "base/GestorMemoria.h"
#include "base/LectorDatos.h"
#include "base/Texto.h"
#include "defs/LecturaDefiniciones.h"

namespace {

// Most definitions name one to three samples: the array grows by a few names at a time.
constexpr int kPasoFicheros = 4;

constexpr const char* kAvisoFlag = "Flag de tipo de sonido %s desconocido";
constexpr const char* kAvisoTipo = "Tipo de tipo de sonido %s desconocido";

enum : int32_t {
    PC_INCLUDE = 1,
    PC_SONIDO,
    PC_GRUPO_SONIDOS,
    PC_NOMBRE,
    PC_FICHERO,
    PC_FLAG,
    PC_POLIFONIA,
    PC_TIPO,
    PC_TRANSPOSE_MAX,
    PC_VAR_VOLUMEN,
    PC_VOLUMEN,
    PC_TIEMPO_ESPERA_MIN,
    PC_TIEMPO_ESPERA_MAX,
    PC_PRIORIDAD,
    PC_ALIAS,
};

const TPalabraClave kClavesFichero[] = {
    {PC_INCLUDE, "*INCLUDE"},
    {PC_SONIDO, "*SONIDO"},
    {PC_GRUPO_SONIDOS, "*GRUPO_SONIDOS"},
};

const TPalabraClave kClavesGrupo[] = {
    {PC_SONIDO, "*SONIDO"},
    {PC_FLAG, "*FLAG"},
    {PC_POLIFONIA, "*POLIFONIA"},
    {PC_VOLUMEN, "*VOLUMEN"},
    {PC_TIPO, "*TIPO"},
    {PC_TRANSPOSE_MAX, "*TRANSPOSE_MAX"},
    {PC_VAR_VOLUMEN, "*VAR_VOLUMEN"},
    {PC_TIEMPO_ESPERA_MIN, "*TIEMPO_ESPERA_MIN"},
    {PC_TIEMPO_ESPERA_MAX, "*TIEMPO_ESPERA_MAX"},
};

const TPalabraClave kClavesSonido[] = {
    {PC_NOMBRE, "*NOMBRE"},
    {PC_FICHERO, "*FICHERO"},
    {PC_FLAG, "*FLAG"},
    {PC_POLIFONIA, "*POLIFONIA"},
    {PC_TIPO, "*TIPO"},
    {PC_TRANSPOSE_MAX, "*TRANSPOSE_MAX"},
    {PC_VAR_VOLUMEN, "*VAR_VOLUMEN"},
    {PC_VOLUMEN, "*VOLUMEN"},
    {PC_TIEMPO_ESPERA_MIN, "*TIEMPO_ESPERA_MIN"},
    {PC_TIEMPO_ESPERA_MAX, "*TIEMPO_ESPERA_MAX"},
    {PC_PRIORIDAD, "*PRIORIDAD"},
    {PC_ALIAS, "*ALIAS"},
};

const TValorNombre kFlags[] = {
    {int32_t(FLAG_SONIDO_CORTO), "FLAG_SONIDO_CORTO"},
    {int32_t(FLAG_STREAM), "FLAG_STREAM"},
    {int32_t(FLAG_IGNORAR_SI_MAX_POLIFONIA), "FLAG_IGNORAR_SI_MAX_POLIFONIA"},
    {int32_t(FLAG_PRIORIDAD_BAJA), "FLAG_PRIORIDAD_BAJA"},
    {int32_t(FLAG_LOOP), "FLAG_LOOP"},
    {int32_t(FLAG_SIN_LOCALIZACION), "FLAG_SIN_LOCALIZACION"},
    {int32_t(FLAG_ACK), "FLAG_ACK"},
    {int32_t(FLAG_LIMITAR_DISTANCIA_MAX), "FLAG_LIMITAR_DISTANCIA_MAX"},
    {int32_t(FLAG_LOOP_ENTRE_SAMPLES), "FLAG_LOOP_ENTRE_SAMPLES"},
    {int32_t(FLAG_FADE_OUT), "FLAG_FADE_OUT"},
    {int32_t(FLAG_POS_INICIO_ALEATORIA), "FLAG_POS_INICIO_ALEATORIA"},
    {int32_t(FLAG_GENERICO), "FLAG_GENERICO"},
    {int32_t(FLAG_EVITAR_ACOPLE), "FLAG_EVITAR_ACOPLE"},
    {int32_t(FLAG_GENERICO_ROMANO), "FLAG_GENERICO_ROMANO"},
    {int32_t(FLAG_GENERICO_BARBARO), "FLAG_GENERICO_BARBARO"},
    {int32_t(FLAG_GENERICO_EGIPCIO), "FLAG_GENERICO_EGIPCIO"},
    {int32_t(FLAG_TESTEAR_PRIORIDAD), "FLAG_TESTEAR_PRIORIDAD"},
};

const TValorNombre kTipos[] = {
    {TIPO_EFECTO, "TIPO_EFECTO"},
    {TIPO_MUSICA, "TIPO_MUSICA"},
    {TIPO_AMBIENTE, "TIPO_AMBIENTE"},
    {TIPO_VOZ, "TIPO_VOZ"},
    {TIPO_INTERFAZ, "TIPO_INTERFAZ"},
};

CLista<TDefSonido*> g_definiciones;

// The defaults a group block gives the sounds inside it. Its type, transposition, volume spread
// and waits are read but not passed on: each sound states its own.
struct TGrupoSonidos {
    uint32_t flags = 0;
    int32_t tipo = TIPO_EFECTO;
    int32_t polifonia = kPolifoniaDefecto;
    float transposicion = 1.0f;
    float variacionVolumen = 0.0f;
    float volumen = 1.0f;
    int32_t esperaMin = 0;
    int32_t esperaMax = 0;
};

// What a group and a sound read alike.
struct TCamposComunes {
    uint32_t* flags;
    int32_t* tipo;
    int32_t* polifonia;
    float* transposicion;
    float* variacionVolumen;
    float* volumen;
    int32_t* esperaMin;
    int32_t* esperaMax;
};

int32_t LeerEnteroClave(CLectorDatos* lector) {
    int valor = 0;
    lector->LeerEntero(&valor, 0);
    return valor;
}

float LeerFloatClave(CLectorDatos* lector) {
    float valor = 0.0f;
    lector->LeerFloat(&valor, 0.0f);
    return valor;
}

// The speed factor divides by it: 0 or below plays at the sample's own rate.
float LeerTransposicion(CLectorDatos* lector) {
    const float valor = LeerFloatClave(lector);
    return valor > 0.0f ? valor : 1.0f;
}

// An unknown type keeps the one read so far: the volume controls are indexed by it.
void LeerTipo(CLectorDatos* lector, int32_t* tipo) {
    int32_t valor = 0;
    if (LeerSimbolo(lector, kTipos, kAvisoTipo, &valor)) {
        *tipo = valor;
    }
}

// Reads a flag name; FLAG_EVITAR_ACOPLE stands for FLAG_POS_INICIO_ALEATORIA. True for that one.
bool LeerFlagSonido(CLectorDatos* lector, uint32_t* flags) {
    uint32_t leido = 0;
    LeerFlag(lector, kFlags, kAvisoFlag, &leido);
    const bool acople = (leido & FLAG_EVITAR_ACOPLE) != 0;
    if (acople) {
        leido = (leido & ~FLAG_EVITAR_ACOPLE) | FLAG_POS_INICIO_ALEATORIA;
    }
    *flags |= leido;
    return acople;
}

// A keyword a group and a sound share; false when it is none of them.
bool LeerCampoComun(int32_t id, CLectorDatos* lector, const TCamposComunes& campos) {
    switch (id) {
    case PC_FLAG:
        if (LeerFlagSonido(lector, campos.flags)) {
            *campos.transposicion = std::max(*campos.transposicion, kTransposicionAcople);
        }
        return true;
    case PC_POLIFONIA: *campos.polifonia = LeerEnteroClave(lector); return true;
    case PC_TIPO: LeerTipo(lector, campos.tipo); return true;
    case PC_TRANSPOSE_MAX: *campos.transposicion = LeerTransposicion(lector); return true;
    case PC_VAR_VOLUMEN:
        *campos.variacionVolumen = std::clamp(LeerFloatClave(lector), -1.0f, 1.0f);
        return true;
    case PC_VOLUMEN: *campos.volumen = LeerFloatClave(lector); return true;
    case PC_TIEMPO_ESPERA_MIN:
        *campos.esperaMin = SegundosATicks(LeerEnteroClave(lector));
        return true;
    case PC_TIEMPO_ESPERA_MAX:
        *campos.esperaMax = SegundosATicks(LeerEnteroClave(lector));
        return true;
    default: return false;
    }
}

[[nodiscard]] int AnyadirFichero(TDefSonido* definicion, const char* nombre) {
    TNombreSample sample{};
    std::snprintf(sample.nombre, sizeof(sample.nombre), "%s", nombre);
    return definicion->ficheros.Insertar(sample, -1);
}

// The alias is only of use to the tools that run outside a game.
void LeerAlias(CLectorDatos* lector, TDefSonido* definicion) {
    if (DarModoJuego() != nullptr) {
        return;
    }
    char texto[kLongitudTextoDefinicion];
    LeerTexto(lector, texto);
    char* copia = DuplicarTexto(texto);
    if (copia != nullptr) {
        Liberar(definicion->alias);
        definicion->alias = copia;
    }
}

// The keywords only a sound block has; 1 when out of memory.
int LeerCampoSonido(int32_t id, CLectorDatos* lector, TDefSonido* definicion) {
    char texto[kLongitudTextoDefinicion];
    switch (id) {
    case PC_NOMBRE:
        LeerTexto(lector, texto);
        definicion->codigo = CodigoDeNombre(texto);
        return 0;
    case PC_FICHERO:
        LeerTexto(lector, texto);
        return AnyadirFichero(definicion, texto);
    case PC_PRIORIDAD: definicion->prioridad = LeerEnteroClave(lector); return 0;
    case PC_ALIAS: LeerAlias(lector, definicion); return 0;
    default: return 0;
    }
}

TCamposComunes CamposDe(TDefSonido* d) {
    return {&d->flags,            &d->tipo,    &d->polifonia, &d->transposicion,
            &d->variacionVolumen, &d->volumen, &d->esperaMin, &d->esperaMax};
}

TCamposComunes CamposDe(TGrupoSonidos* g) {
    return {&g->flags,            &g->tipo,    &g->polifonia, &g->transposicion,
            &g->variacionVolumen, &g->volumen, &g->esperaMin, &g->esperaMax};
}

// Reads the block of a *SONIDO, starting from the group's defaults (null: none), and appends the
// definition to the list. 0, or 1 when the block cannot be read or memory runs out.
int LeerSonido(CLectorDatos* lector, const TGrupoSonidos* grupo) {
    TDefSonido* definicion = CrearDefinicion<TDefSonido>();
    if (definicion == nullptr) {
        return 1;
    }
    if (grupo != nullptr) {
        definicion->flags = grupo->flags;
        definicion->polifonia = grupo->polifonia;
        definicion->volumen = grupo->volumen;
    }
    const TCamposComunes campos = CamposDe(definicion);
    int estado = LeerBloque(lector, kClavesSonido, [&](int32_t id, CLectorDatos* bloque) {
        return LeerCampoComun(id, bloque, campos) ? 0 : LeerCampoSonido(id, bloque, definicion);
    });
    definicion->esperaMax = std::max(definicion->esperaMax, definicion->esperaMin);
    if (estado == 0 && definicion->DarNumFicheros() == 0) {
        estado = AnyadirFichero(definicion, "");
    }
    if (estado == 0 && g_definiciones.Anyadir(definicion) == nullptr) {
        estado = 1;
    }
    if (estado != 0) {
        DestruirDefinicion(definicion);
    }
    return estado;
}

// Group keys apply in order, so a sound sees only those above it; the block ends at the first
// sound that fails.
int LeerGrupo(CLectorDatos* lector) {
    TGrupoSonidos grupo;
    const TCamposComunes campos = CamposDe(&grupo);
    return LeerBloque(lector, kClavesGrupo, [&](int32_t id, CLectorDatos* bloque) {
        if (id == PC_SONIDO) {
            return LeerSonido(bloque, &grupo);
        }
        LeerCampoComun(id, bloque, campos);
        return 0;
    });
}

int LeerInclude(CLectorDatos* lector) {
    char fichero[kLongitudTextoDefinicion];
    return LeerNombreInclude(lector, fichero) ? CargarDefinicionesSonido(fichero) : 1;
}

int LeerElemento(int32_t id, CLectorDatos* lector) {
    switch (id) {
    case PC_INCLUDE: return LeerInclude(lector);
    case PC_SONIDO: return LeerSonido(lector, nullptr);
    case PC_GRUPO_SONIDOS: return LeerGrupo(lector);
    default: return 0;
    }
}

}  // namespace

TDefSonido::TDefSonido() {
    // An empty array never fails to start.
    static_cast<void>(ficheros.Init(0, kPasoFicheros));
}

TDefSonido::~TDefSonido() {
    Liberar(alias);
}

uint32_t CodigoDeNombre(const char* nombre) {
    uint32_t codigo = 0;
    for (int i = 0; i < 4 && nombre[i] != '\0'; ++i) {
        codigo |= uint32_t(uint8_t(nombre[i])) << (8 * i);
    }
    return codigo;
}

int CargarDefinicionesSonido(const char* fichero) {
    // A file that includes itself stops at the nesting limit with the dispatcher's warning.
    CGuardaInclude guarda(fichero);
    if (!guarda.Permitido()) {
        return 1;
    }
    return LeerFicheroDatos(fichero, kClavesFichero, false, LeerElemento);
}

TDefSonido* BuscarDefinicionSonido(const char* nombre) {
    if (nombre == nullptr || std::strlen(nombre) != 4) {
        return nullptr;
    }
    const uint32_t codigo = CodigoDeNombre(nombre);
    return BuscarEnLista(g_definiciones, [&](const TDefSonido* d) { return d->codigo == codigo; });
}

CLista<TDefSonido*>* DarListaDefinicionesSonido() {
    return &g_definiciones;
}

void LiberarDefinicionesSonido() {
    LiberarLista(g_definiciones, [](TDefSonido* d) { DestruirDefinicion(d); });
}
