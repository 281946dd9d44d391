/*
 * Builds and stores the tuning values a computer player decides by. One constant table ties a
 * keyword, a default and a member pointer together, and defaults, file reading, script changes and
 * saving work through it rather than naming fields one by one. Loading runs in layers over the
 * same object: defaults first, then the common file, then the strategy's own, each overwriting
 * just what it mentions. Difficulty blocks are read by calling the block reader again on the
 * nested block. A save holds bare values without keywords, so writer and reader depend on one
 * fixed order of ids.
 */
#include "ai/strategies/ActitudIA.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Archivo.h"
#include "base/LectorDatos.h"
#include "base/Texto.h"
#include "defs/LecturaDefiniciones.h"
#include "script/ValorScript.h"

namespace {

constexpr const char* kFicheroActitud = "Def\\ActitudIA.dat";
constexpr const char* kNombrePorDefecto = "Default";

// Ids 1 to 56 belong to the parameters, so the other keywords take 0, 57 and 58. With one more
// parameter, 57 would name both it and the group keyword, and the parameter would win because
// LeerActitudIA looks there first; the two ids after the table have to move along with
// kNumParametros.
constexpr int32_t kIdNombre = 0;
constexpr int32_t kIdGrupoEntrenar = 57;
constexpr int32_t kIdDificultad = 58;
constexpr int kNumParametros = 56;

// Tells which of the three member pointers of a TParametroActitud is set, and so which read,
// conversion and archive call applies.
enum class TTipoParametro : uint8_t { Entero, Real, Logico };

// One parameter: its keyword (id = place in the table + 1), its default and its field.
struct TParametroActitud {
    const char* palabra;
    TTipoParametro tipo;
    // Held as float for the three types alike. Whole numbers up to 16777216 are exact in a float,
    // so integer defaults such as 70000 come back unchanged from the cast.
    float defecto;
    // Exactly one of these three pointers is set, the one that matches tipo; the builders below
    // leave the other two null. Following another one would dereference a null member pointer.
    int32_t TActitudIA::*entero;
    float TActitudIA::*real;
    bool TActitudIA::*logico;
};

constexpr TParametroActitud Entero(const char* palabra, float defecto, int32_t TActitudIA::*campo) {
    return {palabra, TTipoParametro::Entero, defecto, campo, nullptr, nullptr};
}
constexpr TParametroActitud Real(const char* palabra, float defecto, float TActitudIA::*campo) {
    return {palabra, TTipoParametro::Real, defecto, nullptr, campo, nullptr};
}
// Takes no default: the stored 0.0f reads as false, so a bool parameter starts switched off.
constexpr TParametroActitud Logico(const char* palabra, bool TActitudIA::*campo) {
    return {palabra, TTipoParametro::Logico, 0.0f, nullptr, nullptr, campo};
}

using A = TActitudIA;
// The place in this table is the parameter's identity: row 0 has id 1 and row 55 has id 56.
// Inserting or moving a row renumbers those behind it, and kOrdenGuardado must then be renumbered
// too, or values of a save would land in other fields.
constexpr TParametroActitud kParametros[kNumParametros] = {
    Entero("*POTMIN_DEFENSA_PUEBLO", 20000, &A::potMinDefensaPueblo),
    Real("*VENTAJA_MINIMA_ATAQUE", 1.0f, &A::ventajaMinimaAtaque),
    Real("*VENTAJA_DESEADA_ATAQUE", 2.0f, &A::ventajaDeseadaAtaque),
    Entero("*POT_DESEADA_DEFENSA_PUEBLO", 30000, &A::potDeseadaDefensaPueblo),
    Real("*VENTAJA_MINIMA_DEFENSA_PUEBLO", 1.0f, &A::ventajaMinimaDefensaPueblo),
    Real("*VENTAJA_DESEADA_DEFENSA_PUEBLO", 2.0f, &A::ventajaDeseadaDefensaPueblo),
    Entero("*POT_MINIMA_ATAQUE_PUEBLO", 30000, &A::potMinimaAtaquePueblo),
    Entero("*POT_DESEADA_ATAQUE_PUEBLO", 70000, &A::potDeseadaAtaquePueblo),
    Entero("*POT_MIN_ABSOLUTO_ATAQUE_PUEBLO", 10000, &A::potMinAbsolutoAtaquePueblo),
    Real("*VENTAJA_MINIMA_ATAQUE_PUEBLO", 1.5f, &A::ventajaMinimaAtaquePueblo),
    Real("*VENTAJA_DESEADA_ATAQUE_PUEBLO", 2.0f, &A::ventajaDeseadaAtaquePueblo),
    Real("*VENTAJA_IR_GANANDO", 1.2f, &A::ventajaIrGanando),
    Entero("*POT_MIN_LANZAR_ATAQUE", 10000, &A::potMinLanzarAtaque),
    Entero("*MAX_TROPAS_EXPLORANDO", 3, &A::maxTropasExplorando),
    Logico("*MOVER_A_PUEBLO_OFENSIVO", &A::moverAPuebloOfensivo),
    Entero("*EXPLORAR_MAX_TIEMPO_VISIBLE", 200, &A::explorarMaxTiempoVisible),
    Entero("*EXPLORAR_RESOLUCION", 10, &A::explorarResolucion),
    Real("*EXPLORAR_FACTOR_DISTANCIA", -1.0f, &A::explorarFactorDistancia),
    Real("*EXPLORAR_FACTOR_DIST_OTROS", 1.0f, &A::explorarFactorDistOtros),
    Real("*EXPLORAR_FACTOR_CUADROS_LIBRES", 1.5f, &A::explorarFactorCuadrosLibres),
    Real("*EXPLORAR_FACTOR_ESTRUCTURAS", 5.0f, &A::explorarFactorEstructuras),
    Real("*EXPLORAR_FACTOR_PUEBLOS", 10.0f, &A::explorarFactorPueblos),
    Real("*EXPLORAR_FACTOR_VISIBILIDAD", 0.0f, &A::explorarFactorVisibilidad),
    Real("*EXPLORAR_FACTOR_RANDOM", 10.0f, &A::explorarFactorRandom),
    Real("*EXPLORAR_FACTOR_POS_INICIO", 10.0f, &A::explorarFactorPosInicio),
    Real("*EXPLORAR_FACTOR_ENEMIGOS", 0.0f, &A::explorarFactorEnemigos),
    Real("*EXPLORAR_FACTOR_VISTA_YA", 1.0f, &A::explorarFactorVistaYa),
    Entero("*RESOLUCION_MAPA_INFLUENCIA", 10, &A::resolucionMapaInfluencia),
    Real("*DECAY_POTENCIA_TROPAS", 0.6f, &A::decayPotenciaTropas),
    Real("*THRESOLD_POTENCIA_TROPAS", 100.0f, &A::thresoldPotenciaTropas),
    Entero("*MINIMAS_UNIDADES_CONSTRUYENDO", 18, &A::minimasUnidadesConstruyendo),
    Entero("*POTMIN_CAZA_Y_CAPTURA", 40000, &A::potMinCazaYCaptura),
    Entero("*POTMIN_PUESTO_TORRE_DEFENSA", 2000, &A::potMinPuestoTorreDefensa),
    Real("*EVAL_PUEBLO_FACTOR_NUM_HABS", 1.0f, &A::evalPuebloFactorNumHabs),
    Real("*EVAL_PUEBLO_FACTOR_NECESIDAD", 1.0f, &A::evalPuebloFactorNecesidad),
    Real("*EVAL_PUEBLO_FACTOR_FACIL_DEF", 1.0f, &A::evalPuebloFactorFacilDef),
    Real("*EVAL_PUEBLO_FACTOR_POT_ENEMIGA", 1.0f, &A::evalPuebloFactorPotEnemiga),
    Real("*EVAL_PUEBLO_FACTOR_DISTANCIA", 1.0f, &A::evalPuebloFactorDistancia),
    Real("*EVAL_PUEBLO_MAX_NUM_HABS", 1000.0f, &A::evalPuebloMaxNumHabs),
    Real("*EVAL_PUEBLO_MAX_NECESIDAD", 10.0f, &A::evalPuebloMaxNecesidad),
    Real("*EVAL_PUEBLO_MAX_FACIL_DEF", 1.0f, &A::evalPuebloMaxFacilDef),
    Real("*EVAL_PUEBLO_MAX_POT_ENEMIGA", 50000.0f, &A::evalPuebloMaxPotEnemiga),
    Real("*EVAL_PUEBLO_MAX_DISTANCIA", 30000.0f, &A::evalPuebloMaxDistancia),
    Real("*EVAL_REFUERZO_FACTOR_DISTANCIA", 1.0f, &A::evalRefuerzoFactorDistancia),
    Real("*EVAL_REFUERZO_MAX_DISTANCIA", 10000.0f, &A::evalRefuerzoMaxDistancia),
    Real("*EVAL_VENTAJA_EN_CURSO", 1.3f, &A::evalVentajaEnCurso),
    Real("*EVAL_PUEBLO_VS_REFUERZO", 1.0f, &A::evalPuebloVsRefuerzo),
    Real("*VIAB_PUEBLO_RETIRARSE", 0.2f, &A::viabPuebloRetirarse),
    Real("*PEDIR_REFUERZOS_DEF_PUEBLO", 0.7f, &A::pedirRefuerzosDefPueblo),
    Entero("*POT_MIN_APOYO_ALIADO", 1000, &A::potMinApoyoAliado),
    Entero("*POT_MAX_APOYO_ALIADO", 20000, &A::potMaxApoyoAliado),
    Entero("*TIEMPO_ESPERA_APOYO_ALIADO", 30, &A::tiempoEsperaApoyoAliado),
    Logico("*APOYO_PRIORITARIO", &A::apoyoPrioritario),
    Logico("*DEFENSA_PUEBLO_STAND", &A::defensaPuebloStand),
    Entero("*NUM_PUEBLOS_PREF_ATAQUE", 3, &A::numPueblosPrefAtaque),
    Entero("*SEGS_HASTA_CONSTRUIR_TORRES", 0, &A::segsHastaConstruirTorres),
};

// The parameters' ids in the order the save record holds them.
constexpr int32_t kOrdenGuardado[kNumParametros] = {
    1,  4,  5,  6,  33, 49, 54, 56, 7,  8,  9,  10, 11, 15, 48, 31, 2,  3,  13,
    32, 12, 55, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
    34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 50, 51, 52, 53,
};

// Copies at most kTamPalabraClave - 1 characters and fills the rest with zeros, so the word is
// terminated even when it had to be cut. Written as a plain loop so that it can run at compile
// time.
constexpr void CopiarPalabra(char (&destino)[kTamPalabraClave], const char* origen) {
    int i = 0;
    for (; origen[i] != '\0' && i < kTamPalabraClave - 1; ++i) {
        destino[i] = origen[i];
    }
    for (; i < kTamPalabraClave; ++i) {
        destino[i] = '\0';
    }
}

// Puts the keywords in the form the reader registers, 59 entries with the id equal to the index:
// the name at 0, parameter i at i + 1, then groups at 57 and difficulty at 58.
constexpr std::array<TPalabraClave, kNumParametros + 3> TablaPalabras() {
    std::array<TPalabraClave, kNumParametros + 3> tabla{};
    tabla[0].id = kIdNombre;
    CopiarPalabra(tabla[0].palabra, "*NOMBRE");
    for (int i = 0; i < kNumParametros; ++i) {
        tabla[size_t(i) + 1].id = i + 1;
        CopiarPalabra(tabla[size_t(i) + 1].palabra, kParametros[i].palabra);
    }
    tabla[kNumParametros + 1].id = kIdGrupoEntrenar;
    CopiarPalabra(tabla[kNumParametros + 1].palabra, "*GRUPO_TROPAS_ENTRENAR");
    tabla[kNumParametros + 2].id = kIdDificultad;
    CopiarPalabra(tabla[kNumParametros + 2].palabra, "*DIFICULTAD");
    return tabla;
}

constexpr std::array<TPalabraClave, kNumParametros + 3> kPalabras = TablaPalabras();

// Turns an id back into its row, for example 13 into kParametros[12], "*POT_MIN_LANZAR_ATAQUE".
// Null for 0, 57 and 58, which is how LeerActitudIA tells parameters from the other keywords.
const TParametroActitud* BuscarParametro(int32_t id) {
    return id >= 1 && id <= kNumParametros ? &kParametros[id - 1] : nullptr;
}

// The list stores bare pointers, so the group is deleted first and its node taken out afterwards.
// The loop takes the head anew on each turn and so never steps through a node already removed.
void VaciarGrupos(TActitudIA* actitud) {
    while (auto* nodo = actitud->gruposEntrenar.DarCabeza()) {
        delete nodo->elemento;
        actitud->gruposEntrenar.QuitarNodo(nodo);
    }
}

// A group at the end of the list; one that cannot be made is left out.
void AnyadirGrupo(TActitudIA* actitud, const char* nombre, int32_t porcentaje) {
    auto* grupo = new (std::nothrow) TGrupoEntrenamiento;
    if (!grupo) {
        return;
    }
    // As the attitude's name, cut to what a saved game can store.
    CopiarTextoCortado(grupo->nombre, kLongitudMaximaTexto + 1, nombre);
    grupo->porcentaje = porcentaje;
    // Ownership passes to the list only when it accepts the group; otherwise nothing would hold
    // the pointer, so it is freed here.
    if (!actitud->gruposEntrenar.Anyadir(grupo)) {
        delete grupo;
    }
}

void PonerDefecto(TActitudIA* actitud, const TParametroActitud& p) {
    switch (p.tipo) {
        case TTipoParametro::Entero: actitud->*p.entero = int32_t(p.defecto); break;
        case TTipoParametro::Real: actitud->*p.real = p.defecto; break;
        case TTipoParametro::Logico: actitud->*p.logico = p.defecto != 0.0f; break;
    }
}

// The fallback handed to the reader is the table's default, not the value a previous file left. If
// the common file sets *POT_MIN_LANZAR_ATAQUE to 20000 and the strategy's file gives the keyword
// without a value, the result is 10000.
void LeerParametro(TActitudIA* actitud, CLectorDatos* lector, const TParametroActitud& p) {
    switch (p.tipo) {
        case TTipoParametro::Entero: {
            int valor = 0;
            lector->LeerEntero(&valor, int(p.defecto));
            actitud->*p.entero = valor;
            break;
        }
        case TTipoParametro::Real: lector->LeerFloat(&(actitud->*p.real), p.defecto); break;
        case TTipoParametro::Logico:
            lector->LeerEnteroBool(&(actitud->*p.logico), p.defecto != 0.0f);
            break;
    }
}

void LeerGrupo(TActitudIA* actitud, CLectorDatos* lector) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    int porcentaje = 0;
    lector->LeerEntero(&porcentaje, 0);
    AnyadirGrupo(actitud, nombre, porcentaje);
}

// A difficulty's block: read by a pass of its own at that difficulty, else skipped with the rest
// of the record.
void LeerDificultad(TActitudIA* actitud, CLectorDatos* lector, int32_t dificultad) {
    // The number starts at -1 and is also read with -1 as fallback, so a block without a number
    // matches no difficulty from 0 upward.
    int numero = -1;
    lector->LeerEntero(&numero, -1);
    // The nested call opens the block that follows the number as a pass of its own, with its own
    // first-group flag. Values inside it overwrite those given earlier in the outer block, and
    // outer values that come later overwrite them in turn.
    if (numero == dificultad) {
        (void)LeerActitudIA(actitud, lector, dificultad);
    }
}

// The outcome is dropped on purpose of the layering: when the file or its block cannot be opened,
// the values of the earlier layers stand. The reader is closed on both paths.
void LeerFichero(TActitudIA* actitud, const char* fichero, int32_t dificultad) {
    CLectorDatos lector;
    if (lector.Abrir(fichero, true) == 0) {
        (void)LeerActitudIA(actitud, &lector, dificultad);
    }
    lector.Cerrar(false);
}

void SerializarParametro(CArchivo* archivo, int* resultado, TActitudIA* actitud,
                         const TParametroActitud& p) {
    // Once a step has failed, the later ones do nothing and the first error code survives, so
    // callers can chain the steps and test the result at the end.
    if (*resultado != 0) {
        return;
    }
    switch (p.tipo) {
        case TTipoParametro::Entero:
            *resultado = archivo->SerializarEntero32(&(actitud->*p.entero));
            break;
        case TTipoParametro::Real: *resultado = archivo->SerializarFloat(&(actitud->*p.real)); break;
        case TTipoParametro::Logico:
            *resultado = archivo->SerializarBool(&(actitud->*p.logico));
            break;
    }
}

void SerializarBloque(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

void SerializarNombre(CArchivo* archivo, int* resultado, char (&nombre)[kLongitudNombreActitud]) {
    SerializarBloque(archivo, resultado);
    if (*resultado == 0) {
        *resultado = archivo->SerializarTexto(nombre, int(sizeof nombre));
    }
    SerializarBloque(archivo, resultado);
}

void SerializarGrupos(CArchivo* archivo, int* resultado, TActitudIA* actitud) {
    if (*resultado != 0) {
        return;
    }
    // When writing, this is the number stored; when reading, it is replaced by the number in the
    // archive. The current groups are dropped only after the count has been accepted.
    int32_t cuenta = actitud->gruposEntrenar.DarNumElementos();
    if (!SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = actitud->gruposEntrenar.DarCabeza(); nodo && *resultado == 0;
             nodo = nodo->siguiente) {
            TGrupoEntrenamiento* grupo = nodo->elemento;
            SerializarBloque(archivo, resultado);
            SerializarNombre(archivo, resultado, grupo->nombre);
            SerializarSiOk32(archivo, nullptr, resultado, &grupo->porcentaje);
            SerializarBloque(archivo, resultado);
        }
        return;
    }
    VaciarGrupos(actitud);
    for (int32_t i = 0; i < cuenta && *resultado == 0; ++i) {
        // Read into a local first, so a group whose record breaks off halfway does not enter the
        // list. Groups completed before the failure stay in it.
        TGrupoEntrenamiento leido;
        SerializarBloque(archivo, resultado);
        SerializarNombre(archivo, resultado, leido.nombre);
        SerializarSiOk32(archivo, nullptr, resultado, &leido.porcentaje);
        SerializarBloque(archivo, resultado);
        if (*resultado == 0) {
            AnyadirGrupo(actitud, leido.nombre, leido.porcentaje);
        }
    }
}

}  // namespace

// The list holds pointers to groups made with new, so they are deleted here explicitly.
TActitudIA::~TActitudIA() { VaciarGrupos(this); }

void PonerValoresPorDefecto(TActitudIA* actitud) {
    CopiarTextoCortado(actitud->nombre, sizeof actitud->nombre, kNombrePorDefecto);
    for (const TParametroActitud& p : kParametros) {
        PonerDefecto(actitud, p);
    }
    VaciarGrupos(actitud);
    AnyadirGrupo(actitud, "PESADAS", 60);
    AnyadirGrupo(actitud, "DISTANCIA", 40);
    actitud->cargada = true;
}

int CargarActitudIA(TActitudIA* actitud, const char* fichero, int32_t dificultad) {
    // The defaults must come first: the files overwrite just the keywords they contain, and the
    // remaining fields would otherwise keep what an earlier load left in them.
    PonerValoresPorDefecto(actitud);
    LeerFichero(actitud, kFicheroActitud, dificultad);
    if (fichero) {
        LeerFichero(actitud, fichero, dificultad);
    }
    return 0;
}

int LeerActitudIA(TActitudIA* actitud, CLectorDatos* lector, int32_t dificultad) {
    CLectorDatos bloque;
    // Both steps have to succeed before a keyword can be recognised. On failure the attitude is
    // left as it was, loaded flag included.
    if (bloque.AbrirBloque(lector) != 0 ||
        !bloque.RegistrarPalabrasClave(kPalabras.data(), int(kPalabras.size()))) {
        bloque.Cerrar(true);
        return 1;
    }
    bool primerGrupo = true;
    int32_t id;
    while (bloque.SiguientePalabraClave(&id)) {
        if (const TParametroActitud* p = BuscarParametro(id)) {
            LeerParametro(actitud, &bloque, *p);
        } else if (id == kIdNombre) {
            LeerTexto(&bloque, actitud->nombre);
            // No longer than a saved game can store, so a long name cannot make a save fail.
            actitud->nombre[kLongitudMaximaTexto] = '\0';
        } else if (id == kIdGrupoEntrenar) {
            // The flag belongs to this pass, so a file that names groups replaces those of the
            // earlier layers, while one that names none inherits them. With the defaults PESADAS
            // 60 and DISTANCIA 40, a file with just PESADAS 70 leaves that single group; a second
            // group line in the same block is added to it.
            if (primerGrupo) {
                VaciarGrupos(actitud);
                primerGrupo = false;
            }
            LeerGrupo(actitud, &bloque);
        } else if (id == kIdDificultad) {
            LeerDificultad(actitud, &bloque, dificultad);
        }
    }
    bloque.Cerrar(true);
    actitud->cargada = true;
    return 0;
}

int SetParamActitud(TActitudIA* actitud, const char* nombre, const CValorScript& valor,
                    char* error, size_t tamError) {
    const TParametroActitud* encontrado = nullptr;
    for (const TParametroActitud& p : kParametros) {
        // Skips the asterisk of the keyword, so scripts write POT_MIN_LANZAR_ATAQUE. A null name
        // matches nothing and ends in the error below with an empty name in the text.
        if (nombre && std::strcmp(p.palabra + 1, nombre) == 0) {
            encontrado = &p;
            break;
        }
    }
    if (!encontrado) {
        if (error && tamError > 0) {
            std::snprintf(error, tamError, "La variable %s no existe", nombre ? nombre : "");
        }
        return 1;
    }
    // The value is converted into locals before the field is touched, so a failed conversion
    // leaves the old value in place.
    float real = 0.0f;
    bool logico = false;
    const bool esLogico = encontrado->tipo == TTipoParametro::Logico;
    if ((esLogico ? valor.ConvertirABool(&logico) : valor.ConvertirAFloat(&real)) != 0) {
        if (error && tamError > 0) {
            std::snprintf(error, tamError, "Parametros Incorrectos");
        }
        return 1;
    }
    switch (encontrado->tipo) {
        // Integers pass through a float: 2.9 becomes 2, and whole numbers beyond 16777216 may be
        // rounded, for example 16777217 to 16777216.
        case TTipoParametro::Entero: actitud->*encontrado->entero = TruncarFloatScript(real); break;
        case TTipoParametro::Real: actitud->*encontrado->real = real; break;
        case TTipoParametro::Logico: actitud->*encontrado->logico = logico; break;
    }
    return 0;
}

int TActitudIA::Serialize(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
    if (!archivo) {
        return 1;
    }
    // The result of this first block step seeds the chain: when it fails, the steps below are
    // skipped and its code is returned.
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarNombre(archivo, &resultado, nombre);
    // Reading and writing walk the same order, and the record carries no ids to check it by: the
    // third value, for instance, is id 5, ventajaMinimaDefensaPueblo. The ids listed lie within
    // 1..56, so the lookup cannot give null here.
    for (int32_t id : kOrdenGuardado) {
        SerializarParametro(archivo, &resultado, this, *BuscarParametro(id));
    }
    SerializarGrupos(archivo, &resultado, this);
    // Set just when reading has succeeded so far; writing leaves the flag alone, and it is not
    // part of the record.
    if (resultado == 0 && !archivo->Escribiendo()) {
        cargada = true;
    }
    SerializarBloque(archivo, &resultado);
    return resultado;
}
