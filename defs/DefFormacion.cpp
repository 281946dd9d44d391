#include "defs/DefFormacion.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "base/Fichero.h"
#include "base/LectorDatos.h"
#include "defs/Definiciones.h"
#include "defs/FlagsFormacion.h"
#include "defs/LecturaDefiniciones.h"

namespace {

enum : int32_t {
    PC_TIEMPO_ACTIVACION = 1,
    PC_MOVILIDAD = 2,
    PC_MINIMO_UNIDADES_ATAQUE = 3,
    PC_MINIMO_UNIDADES = 4,
    PC_MAXIMO_UNIDADES = 5,
    PC_ESPECIAL = 6,
    PC_TIPO_ESPECIAL = 7,
    PC_MAGIA = 8,
    PC_GASTO_MAGIA = 9,
    PC_BONIFICACION_DEFENSA = 10,
    PC_BONIFICACION_DANYO = 11,
    PC_BONIFICACION_RANGO = 12,
    PC_VELOCIDAD = 13,
    PC_BONIFICACION_PRECISION = 14,
    PC_FUNCION = 15,
    PC_INSERCION = 16,
    PC_AMPLITUDF = 17,
    PC_AMPLITUDC = 18,
    PC_IDENTIFICADOR = 19,
    PC_ICONO = 20,
    PC_TORTUGA = 21,
    PC_DEFENSA = 22,
    PC_NOISE_X = 23,
    PC_NOISE_Y = 24,
    PC_POSICIONES_MAQUINA = 25,
    PC_FILAS = 26,
    PC_POSICION = 27,
    PC_GRUPO = 28,
    PC_PLANTADA = 29,
    PC_TOOLTIP = 30,
    PC_VELOCIDAD_CORRER = 31,
    PC_PROTEGER = 32,
    PC_PROTEGER_TROPA = 33,
    PC_ESPECIAL_NECESARIO = 34,
    PC_MANA_CONSUME = 35,
    PC_MANA_INICIAL = 36,
    PC_FLAG = 37,
    PC_ID_ICONO = 39,
    PC_ARMA_DISTANCIA = 40,
    PC_ARMA_CUERPO_CUERPO = 41,
    PC_ARMA_FUEGO = 42,
    PC_ARMA_DESMANTELAR = 43,
    PC_ARMA_PEGADO = 44,
    PC_ARMA_DEFENSA_MAQUINA = 45,
    // The file's own keywords.
    PC_FORMACION = 0,
    PC_INCLUDE = 38,
};

const TPalabraClave kClavesFormacion[] = {
    {PC_TIEMPO_ACTIVACION, "*TIEMPO_ACTIVACION"},
    {PC_MOVILIDAD, "*MOVILIDAD"},
    {PC_MINIMO_UNIDADES_ATAQUE, "*MINIMO_UNIDADES_ATAQUE"},
    {PC_MINIMO_UNIDADES, "*MINIMO_UNIDADES"},
    {PC_MAXIMO_UNIDADES, "*MAXIMO_UNIDADES"},
    {PC_ESPECIAL, "*ESPECIAL"},
    {PC_TIPO_ESPECIAL, "*TIPO_ESPECIAL"},
    {PC_MAGIA, "*MAGIA"},
    {PC_GASTO_MAGIA, "*GASTO_MAGIA"},
    {PC_BONIFICACION_DEFENSA, "*BONIFICACION_DEFENSA"},
    {PC_BONIFICACION_DANYO, "*BONIFICACION_DANYO"},
    {PC_BONIFICACION_RANGO, "*BONIFICACION_RANGO"},
    {PC_VELOCIDAD, "*VELOCIDAD"},
    {PC_BONIFICACION_PRECISION, "*BONIFICACION_PRECISION"},
    {PC_FUNCION, "*FUNCION"},
    {PC_INSERCION, "*INSERCION"},
    {PC_AMPLITUDF, "*AMPLITUDF"},
    {PC_AMPLITUDC, "*AMPLITUDC"},
    {PC_IDENTIFICADOR, "*IDENTIFICADOR"},
    {PC_ICONO, "*ICONO"},
    {PC_TORTUGA, "*TORTUGA"},
    {PC_DEFENSA, "*DEFENSA"},
    {PC_NOISE_X, "*NOISE_X"},
    {PC_NOISE_Y, "*NOISE_Y"},
    {PC_POSICIONES_MAQUINA, "*POSICIONES_MAQUINA"},
    {PC_GRUPO, "*GRUPO"},
    {PC_PLANTADA, "*PLANTADA"},
    {PC_TOOLTIP, "*TOOLTIP"},
    {PC_VELOCIDAD_CORRER, "*VELOCIDAD_CORRER"},
    {PC_PROTEGER, "*PROTEGER"},
    {PC_PROTEGER_TROPA, "*PROTEGER_TROPA"},
    {PC_ESPECIAL_NECESARIO, "*ESPECIAL_NECESARIO"},
    {PC_MANA_CONSUME, "*MANA_CONSUME"},
    {PC_MANA_INICIAL, "*MANA_INICIAL"},
    {PC_FLAG, "*FLAG"},
    {PC_ID_ICONO, "*ID_ICONO"},
    {PC_ARMA_DISTANCIA, "*ARMA_DISTANCIA"},
    {PC_ARMA_CUERPO_CUERPO, "*ARMA_CUERPO_CUERPO"},
    {PC_ARMA_FUEGO, "*ARMA_FUEGO"},
    {PC_ARMA_DESMANTELAR, "*ARMA_DESMANTELAR"},
    {PC_ARMA_PEGADO, "*ARMA_PEGADO"},
    {PC_ARMA_DEFENSA_MAQUINA, "*ARMA_DEFENSA_MAQUINA"},
};

const TPalabraClave kClavesPosiciones[] = {
    {PC_FILAS, "*FILAS"},
    {PC_POSICION, "*POSICION"},
};

const TPalabraClave kClavesFichero[] = {
    {PC_FORMACION, "*FORMACION"},
    {PC_INCLUDE, "*INCLUDE"},
};

const TValorNombre kMovilidades[] = {
    {MOVILIDAD_RIGIDA, "MOVILIDAD_RIGIDA"},
    {MOVILIDAD_MOVIL, "MOVILIDAD_MOVIL"},
    {MOVILIDAD_SEMIESTATICA, "MOVILIDAD_SEMIESTATICA"},
};

const TValorNombre kInserciones[] = {
    {INSERCION_IZQUIERDA, "INSERCION_IZQUIERDA"},
    {INSERCION_CENTRO, "INSERCION_CENTRO"},
    {INSERCION_DERECHA, "INSERCION_DERECHA"},
};

const TValorNombre kOperaciones[] = {
    {OPERACION_SQRT_UP, "OPERACION_SQRT_UP"},   {OPERACION_SQRT_DOWN, "OPERACION_SQRT_DOWN"},
    {OPERACION_DIV_UP, "OPERACION_DIV_UP"},     {OPERACION_DIV_DOWN, "OPERACION_DIV_DOWN"},
    {OPERACION_CONST, "OPERACION_CONST"},       {OPERACION_PLUS, "OPERACION_PLUS"},
    {OPERACION_MUL, "OPERACION_MUL"},
};

const TValorNombre kEspeciales[] = {
    {ESPECIAL_CENTURION, "ESPECIAL_CENTURION"},
    {ESPECIAL_MEDICO, "ESPECIAL_MEDICO"},
    {ESPECIAL_MAQUINA, "ESPECIAL_MAQUINA"},
};

const TValorNombre kPosicionesMaquina[] = {
    {POSICION_ESTIRAR, "POSICION_ESTIRAR"},
    {POSICION_ACOMPANYAR_D, "POSICION_ACOMPANYAR_D"},
    {POSICION_ACOMPANYAR_I, "POSICION_ACOMPANYAR_I"},
    {POSICION_CARGAR_MAQUINA, "POSICION_CARGAR_MAQUINA"},
    {POSICION_CARGAR_MUNICION, "POSICION_CARGAR_MUNICION"},
    {POSICION_DISPARAR, "POSICION_DISPARAR"},
    {POSICION_EMPUJAR, "POSICION_EMPUJAR"},
    {POSICION_BALANCEAR_D, "POSICION_BALANCEAR_D"},
    {POSICION_BALANCEAR_B, "POSICION_BALANCEAR_B"},
    {POSICION_BALANCEAR_C, "POSICION_BALANCEAR_C"},
    {POSICION_LLEVAR_F1_D, "POSICION_LLEVAR_F1_D"},
    {POSICION_LLEVAR_F1_I, "POSICION_LLEVAR_F1_I"},
    {POSICION_LLEVAR_F2_D, "POSICION_LLEVAR_F2_D"},
    {POSICION_LLEVAR_F2_I, "POSICION_LLEVAR_F2_I"},
    {POSICION_LLEVAR_F3_D, "POSICION_LLEVAR_F3_D"},
    {POSICION_LLEVAR_F3_I, "POSICION_LLEVAR_F3_I"},
    {POSICION_CABALLO_1, "POSICION_CABALLO_1"},
    {POSICION_CABALLO_2, "POSICION_CABALLO_2"},
};

const TValorNombre kFlags[] = {
    {FLAG_NOSELECCIONABLE, "FLAG_NOSELECCIONABLE"},
    {FLAG_ATAQUE, "FLAG_ATAQUE"},
    {FLAG_GIRO_DER, "FLAG_GIRO_DER"},
    {FLAG_GIRO_IZQ, "FLAG_GIRO_IZQ"},
    {FLAG_NOORIENTAR, "FLAG_NOORIENTAR"},
    {FLAG_NOESTABLE, "FLAG_NOESTABLE"},
    {FLAG_TORTUGA, "FLAG_TORTUGA"},
    {FLAG_FUEGO_DISPERSO, "FLAG_FUEGO_DISPERSO"},
    {FLAG_FUEGO_CONCENTRADO, "FLAG_FUEGO_CONCENTRADO"},
    {FLAG_PLANTADA, "FLAG_PLANTADA"},
    {FLAG_OFENSIVA, "FLAG_OFENSIVA"},
    {FLAG_DEFENSIVA, "FLAG_DEFENSIVA"},
    {FLAG_ARMAS_LEVANTADAS, "FLAG_ARMAS_LEVANTADAS"},
    {FLAG_STANDARD, "FLAG_STANDARD"},
    {FLAG_POSICIONES, "FLAG_POSICIONES"},
    {FLAG_APROXIMACION, "FLAG_APROXIMACION"},
    {FLAG_FUEGO, "FLAG_FUEGO"},
    {FLAG_DISTRIBUCION_DESORDENADA, "FLAG_DISTRIBUCION_DESORDENADA"},
    {FLAG_MURALLA, "FLAG_MURALLA"},
    {FLAG_NO_EMBOSCADA_BOSQUE, "FLAG_NO_EMBOSCADA_BOSQUE"},
    {FLAG_NO_EMBOSCADA_PRADERA, "FLAG_NO_EMBOSCADA_PRADERA"},
    {FLAG_MOVIBLE, "FLAG_MOVIBLE"},
    {FLAG_CARGAR, "FLAG_CARGAR"},
    {FLAG_CORRER, "FLAG_CORRER"},
    {FLAG_FRENAR, "FLAG_FRENAR"},
};

// Counts of the file are held to what the file has room for, so broken data is refused before
// anything is allocated for it. A formula slot is at least a token and a separator; a machine row
// is there for the *POSICION lines that fill it, the shortest of which ("*POSICION 0" and a
// separator) takes this many bytes.
constexpr int64_t kBytesCasillaFuncion = 2;
constexpr int64_t kBytesLineaPosicion = 12;

// Speeds of the file are in cells per second; the game moves four times that per its unit.
constexpr float kFactorVelocidad = 4.0f;

CVectorDinamico<CDefFormacion*> formaciones;
bool formacionesCargadas = false;

// Whether a formula slot holds an operation that is followed by an operand: anything but the
// two square roots, unknown operations included.
bool LlevaOperando(float operacion) {
    return operacion != static_cast<float>(OPERACION_SQRT_UP) &&
           operacion != static_cast<float>(OPERACION_SQRT_DOWN);
}

// The operation of a formula slot (the slot truncated toward zero), or -1 for a slot that names
// none.
int32_t OperacionDeCasilla(float casilla) {
    return casilla > -1.0f && casilla < static_cast<float>(std::size(kOperaciones))
               ? static_cast<int32_t>(casilla)
               : -1;
}

// Whether a known operation is followed by an operand: all but the two square roots.
bool OperacionLlevaOperando(int32_t operacion) {
    return operacion != OPERACION_SQRT_UP && operacion != OPERACION_SQRT_DOWN;
}

float AplicarOperacion(int32_t operacion, float x, float operando) {
    switch (operacion) {
    case OPERACION_SQRT_UP: return std::ceil(std::sqrt(x));
    case OPERACION_SQRT_DOWN: return std::floor(std::sqrt(x));
    case OPERACION_DIV_UP: return std::ceil(x / operando);
    case OPERACION_DIV_DOWN: return std::floor(x / operando);
    case OPERACION_CONST: return operando;
    case OPERACION_PLUS: return x + operando;
    case OPERACION_MUL: return x * operando;
    default: return x;
    }
}

bool CabeEnFichero(int32_t cuenta, int64_t bytesPorElemento, int64_t tamanoFichero) {
    return cuenta >= 0 && cuenta <= tamanoFichero / bytesPorElemento;
}

// Reads a unit type and a weapon state and finds that weapon (null when there is none).
TDefArma* LeerArmaFormacion(CLectorDatos* lector) {
    char unidad[kLongitudTextoDefinicion];
    char estado[kLongitudTextoDefinicion];
    LeerTexto(lector, unidad);
    LeerTexto(lector, estado);
    return BuscarDefArma(unidad, estado);
}

void AvisarLineaRechazada(const char* formato, int32_t valor) {
    char texto[16];
    std::snprintf(texto, sizeof(texto), "%d", static_cast<int>(valor));
    AvisarDefinicion(formato, texto);
}

const char* NombreDeTabla(const TValorNombre* tabla, int num, int indice) {
    return indice >= 0 && indice < num ? tabla[indice].nombre : nullptr;
}

}  // namespace

CDefFormacion::~CDefFormacion() {
    LiberarContenido();
}

void CDefFormacion::LiberarContenido() {
    DestruirDefinicion(bonificacionDefensa);
    DestruirDefinicion(bonificacionDanyo);
    bonificacionDefensa = bonificacionDanyo = nullptr;
    Liberar(funcion);
    funcion = nullptr;
    longitudFuncion = 0;
    for (int32_t f = 0; f < numFilasMaquina; f++) {
        CFilaPosicionesMaquina& fila = filasMaquina[f];
        for (int i = 0; i < fila.DarNumElementos(); i++) {
            Liberar(fila[i]);
        }
        fila.~CFilaPosicionesMaquina();
    }
    Liberar(filasMaquina);
    filasMaquina = nullptr;
    numFilasMaquina = 0;
}

int CDefFormacion::Leer(CLectorDatos* lector, int64_t tamanoFichero) {
    noiseX = noiseY = 0.03f;
    claveDefecto = -1;
    bonificacionDefensa = CrearDefinicion<TDanyo>();
    bonificacionDanyo = CrearDefinicion<TDanyo>();
    if (!bonificacionDefensa || !bonificacionDanyo) {
        return 1;
    }
    const int estado = LeerBloque(lector, kClavesFormacion, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_TIEMPO_ACTIVACION: bloque->LeerEntero(&tiempoActivacion, 0); break;
        case PC_MOVILIDAD:
            LeerSimbolo(bloque, kMovilidades, "Movilidad %s no definida", &movilidad);
            break;
        case PC_MINIMO_UNIDADES_ATAQUE: bloque->LeerEntero(&minimoUnidadesAtaque, 0); break;
        case PC_MINIMO_UNIDADES: bloque->LeerEntero(&minimoUnidades, 0); break;
        case PC_MAXIMO_UNIDADES: bloque->LeerEntero(&maximoUnidades, 0); break;
        case PC_ESPECIAL: bloque->LeerEnteroBool(&especial, false); break;
        case PC_TIPO_ESPECIAL: bloque->LeerEntero(&tipoEspecial, 0); break;
        case PC_MAGIA: bloque->LeerEnteroBool(&magia, false); break;
        case PC_GASTO_MAGIA: bloque->LeerEntero(&gastoMagia, 0); break;
        case PC_BONIFICACION_DEFENSA: return LeerDanyo(bonificacionDefensa, bloque);
        case PC_BONIFICACION_DANYO: return LeerDanyo(bonificacionDanyo, bloque);
        case PC_BONIFICACION_RANGO: bloque->LeerFloat(&bonificacionRango, 0.0f); break;
        case PC_VELOCIDAD:
            bloque->LeerFloat(&velocidad, 0.0f);
            velocidad *= kFactorVelocidad;
            break;
        case PC_BONIFICACION_PRECISION: bloque->LeerFloat(&bonificacionPrecision, 0.0f); break;
        case PC_FUNCION: return LeerFuncion(bloque, tamanoFichero);
        case PC_INSERCION:
            LeerSimbolo(bloque, kInserciones, "Inserci\xF3n %s no definida", &insercion);
            break;
        case PC_AMPLITUDF: bloque->LeerFloat(&amplitudF, 0.0f); break;
        case PC_AMPLITUDC: bloque->LeerFloat(&amplitudC, 0.0f); break;
        case PC_IDENTIFICADOR:
            LeerTexto(bloque, identificador);
            if (EsFormacionDefault(identificador) == 0) {
                claveDefecto = 0;
            }
            break;
        case PC_ICONO:
            bloque->LeerEntero(&icono[0], 0);
            bloque->LeerEntero(&icono[1], 0);
            break;
        case PC_TORTUGA: tortuga = true; break;
        case PC_DEFENSA: LeerTexto(bloque, defensa); break;
        case PC_NOISE_X: bloque->LeerFloat(&noiseX, 0.0f); break;
        case PC_NOISE_Y: bloque->LeerFloat(&noiseY, 0.0f); break;
        case PC_POSICIONES_MAQUINA: return LeerPosicionesMaquina(bloque, tamanoFichero);
        case PC_GRUPO: LeerTexto(bloque, grupo); break;
        case PC_TOOLTIP: LeerTexto(bloque, tooltip); break;
        case PC_VELOCIDAD_CORRER:
            bloque->LeerFloat(&velocidadCorrer, 0.0f);
            velocidadCorrer *= kFactorVelocidad;
            break;
        case PC_PROTEGER_TROPA: bloque->LeerEntero(&protegerTropa, 0); break;
        case PC_ESPECIAL_NECESARIO: {
            int32_t especialNecesario;
            if (LeerSimbolo(bloque, kEspeciales, "Especial necesario %s no v\xE1lido",
                            &especialNecesario)) {
                especialesNecesarios |= 1u << especialNecesario;
            }
            break;
        }
        case PC_MANA_CONSUME: bloque->LeerEntero(&manaConsume, 0); break;
        case PC_MANA_INICIAL: bloque->LeerEntero(&manaInicial, 0); break;
        case PC_FLAG: LeerFlag(bloque, kFlags, "Flag %s no v\xE1lido", &flags); break;
        case PC_ID_ICONO: bloque->LeerEntero(&idIcono, 0); break;
        case PC_ARMA_DISTANCIA: armaDistancia = LeerArmaFormacion(bloque); break;
        case PC_ARMA_CUERPO_CUERPO: armaCuerpoCuerpo = LeerArmaFormacion(bloque); break;
        case PC_ARMA_FUEGO: armaFuego = LeerArmaFormacion(bloque); break;
        case PC_ARMA_DESMANTELAR: armaDesmantelar = LeerArmaFormacion(bloque); break;
        case PC_ARMA_PEGADO: armaPegado = LeerArmaFormacion(bloque); break;
        case PC_ARMA_DEFENSA_MAQUINA: armaDefensaMaquina = LeerArmaFormacion(bloque); break;
        default:
            // *PLANTADA, *PROTEGER and every keyword the table does not hold.
            AvisarDefinicion("Token %s en formaciones no definido", bloque->DarToken());
            return 1;
        }
        return 0;
    });
    if (velocidadCorrer == 0.0f) {
        velocidadCorrer = velocidad;
    }
    if (grupo[0] == '\0') {
        CopiarTexto(grupo, identificador);
    }
    return estado;
}

int CDefFormacion::LeerFuncion(CLectorDatos* lector, int64_t tamanoFichero) {
    int32_t longitud;
    lector->LeerEntero(&longitud, 0);
    if (!CabeEnFichero(longitud, kBytesCasillaFuncion, tamanoFichero)) {
        AvisarLineaRechazada("Longitud %s de *FUNCION no v\xE1lida en formaciones", longitud);
        return 1;
    }
    Liberar(funcion);
    funcion = nullptr;
    longitudFuncion = 0;
    if (longitud == 0) {
        return 0;
    }
    funcion = static_cast<float*>(Reservar(sizeof(float) * static_cast<size_t>(longitud)));
    if (!funcion) {
        return 1;
    }
    longitudFuncion = longitud;
    char nombre[kLongitudTextoDefinicion];
    for (int32_t i = 0; i < longitud; i++) {
        // One message for a formula cut short, not one per missing entry.
        if (!LeerTexto(lector, nombre)) {
            AvisarLineaRechazada("*FUNCION de formaciones con menos entradas que su longitud %s",
                                 longitud);
            return 1;
        }
        bool noEncontrada = false;
        const int32_t operacion = BuscarValorPorNombre(
            nombre, kOperaciones, static_cast<int>(std::size(kOperaciones)), &noEncontrada);
        if (noEncontrada) {
            AvisarDefinicion("Operaci\xF3n %s no definida", nombre);
        }
        // The unknown operation keeps the table's not-found value, read unsigned: a value that
        // names no operation.
        funcion[i] = static_cast<float>(static_cast<uint32_t>(operacion));
        if (LlevaOperando(funcion[i])) {
            if (i + 1 >= longitud) {
                AvisarDefinicion("Operaci\xF3n %s sin operando en *FUNCION de formaciones", nombre);
                return 1;
            }
            lector->LeerFloat(&funcion[++i], 0.0f);
        }
    }
    return 0;
}

int CDefFormacion::LeerPosicionesMaquina(CLectorDatos* lector, int64_t tamanoFichero) {
    return LeerBloque(lector, kClavesPosiciones, [&](int32_t id, CLectorDatos* bloque) {
        if (id == PC_FILAS) {
            int32_t numFilas;
            bloque->LeerEntero(&numFilas, 0);
            return CrearFilasMaquina(numFilas, tamanoFichero);
        }
        return id == PC_POSICION ? LeerPosicionMaquina(bloque) : 0;
    });
}

int CDefFormacion::CrearFilasMaquina(int32_t numFilas, int64_t tamanoFichero) {
    // A second *FILAS would lose the rows already filled.
    if (filasMaquina) {
        AvisarLineaRechazada("*FILAS %s repetido en formaciones", numFilas);
        return 1;
    }
    if (!CabeEnFichero(numFilas, kBytesLineaPosicion, tamanoFichero)) {
        AvisarLineaRechazada("*FILAS %s no v\xE1lido en formaciones", numFilas);
        return 1;
    }
    if (numFilas == 0) {
        return 0;
    }
    void* memoria = Reservar(sizeof(CFilaPosicionesMaquina) * static_cast<size_t>(numFilas));
    if (!memoria) {
        return 1;
    }
    filasMaquina = static_cast<CFilaPosicionesMaquina*>(memoria);
    // Rows count as they are built, so a row that cannot start leaves what the release frees.
    for (int32_t f = 0; f < numFilas; f++) {
        new (&filasMaquina[f]) CFilaPosicionesMaquina();
        numFilasMaquina = f + 1;
        if (filasMaquina[f].Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
            return 1;
        }
    }
    return 0;
}

int CDefFormacion::LeerPosicionMaquina(CLectorDatos* lector) {
    int32_t fila;
    lector->LeerEntero(&fila, 0);
    if (fila < 0 || fila >= numFilasMaquina) {
        AvisarLineaRechazada("*POSICION en la fila %s, fuera de las filas de *FILAS en formaciones",
                             fila);
        return 1;
    }
    auto* posicion = CrearDefinicion<TPosicionMaquina>();
    if (!posicion) {
        return 1;
    }
    lector->LeerFloat(&posicion->x, 0.0f);
    lector->LeerFloat(&posicion->y, 0.0f);
    if (!LeerSimbolo(lector, kPosicionesMaquina, "Posicion de maquina %s no reconocida",
                     &posicion->tipo)) {
        posicion->tipo = POSICION_ESTIRAR;
    }
    LeerTexto(lector, posicion->texto);
    if (filasMaquina[fila].Insertar(posicion, -1) != 0) {
        DestruirDefinicion(posicion);
        return 1;
    }
    return 0;
}

int32_t CDefFormacion::EvaluarFuncion(int32_t numUnidades) const {
    float x = static_cast<float>(numUnidades);
    for (int32_t i = 0; i < longitudFuncion; i++) {
        const int32_t operacion = OperacionDeCasilla(funcion[i]);
        if (operacion < 0) {
            continue;
        }
        float operando = 0.0f;
        if (OperacionLlevaOperando(operacion)) {
            // A slot read as an operand can name an operation only after an unknown one; its
            // own operand would then lie past the formula.
            if (i + 1 >= longitudFuncion) {
                break;
            }
            operando = funcion[++i];
        }
        x = AplicarOperacion(operacion, x, operando);
    }
    return TruncarAEntero(x);
}

int CargarFormaciones(const char* fichero) {
    LiberarFormaciones();
    formacionesCargadas = true;
    if (formaciones.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    const int estado = LeerFicheroFormaciones(fichero);
    if (estado != 0) {
        LiberarFormaciones();
    }
    return estado;
}

void LiberarFormaciones() {
    if (!formacionesCargadas) {
        return;
    }
    for (int i = 0; i < formaciones.DarNumElementos(); i++) {
        DestruirDefinicion(formaciones[i]);
    }
    formaciones.End();
    formacionesCargadas = false;
}

int LeerFicheroFormaciones(const char* fichero) {
    CGuardaInclude guarda(fichero);
    if (!guarda.Permitido()) {
        return 1;
    }
    CFichero* abierto = AbrirFichero(fichero, FICHERO_LECTURA_BINARIA);
    const int64_t tamano = abierto ? abierto->DarTamano() : -1;
    CLectorDatos lector;
    int estado = lector.AbrirSobreFichero(abierto, false);
    if (estado != 0) {
        return estado;
    }
    lector.RegistrarPalabrasClave(kClavesFichero, static_cast<int>(std::size(kClavesFichero)));
    int32_t id;
    char incluido[kLongitudTextoDefinicion];
    while (estado == 0 && lector.SiguientePalabraClave(&id)) {
        if (id == PC_FORMACION) {
            CDefFormacion* formacion = LeerDefFormacion(&lector, tamano, &estado);
            if (formacion && formaciones.Insertar(formacion, -1) != 0) {
                DestruirDefinicion(formacion);
                estado = 1;
            }
        } else if (id == PC_INCLUDE) {
            estado = LeerNombreInclude(&lector, incluido) ? LeerFicheroFormaciones(incluido) : 1;
        } else {
            estado = 1;
        }
    }
    lector.Cerrar(true);
    return estado;
}

CDefFormacion* LeerDefFormacion(CLectorDatos* lector, int64_t tamanoFichero, int* estado) {
    auto* formacion = CrearDefinicion<CDefFormacion>();
    int resultado = formacion ? formacion->Leer(lector, tamanoFichero) : 1;
    if (resultado != 0) {
        DestruirDefinicion(formacion);
        formacion = nullptr;
    }
    if (estado) {
        *estado = resultado;
    }
    return formacion;
}

int DarNumeroFormaciones() {
    return formaciones.DarNumElementos();
}

CVectorDinamico<CDefFormacion*>* DarFormaciones() {
    return &formaciones;
}

CDefFormacion* BuscarDefFormacion(const char* identificador) {
    for (int i = 0; i < formaciones.DarNumElementos(); i++) {
        if (CompararSinMayusculas(formaciones[i]->identificador, identificador) == 0) {
            return formaciones[i];
        }
    }
    return nullptr;
}

CDefFormacion* BuscarDefFormacionPorClave(int32_t clave) {
    for (int i = 0; i < formaciones.DarNumElementos(); i++) {
        if (formaciones[i]->claveDefecto == clave) {
            return formaciones[i];
        }
    }
    return nullptr;
}

int32_t EsFormacionDefault(const char* texto) {
    return CompararSinMayusculas(texto, "DEFAULT") == 0 ? 0 : -1;
}

int DarNumeroPosicionesMaquina() {
    return static_cast<int>(std::size(kPosicionesMaquina));
}

const char* DarNombrePosicionMaquina(int indice) {
    return NombreDeTabla(kPosicionesMaquina, DarNumeroPosicionesMaquina(), indice);
}

int DarNumeroOperacionesFormacion() {
    return static_cast<int>(std::size(kOperaciones));
}

const char* DarNombreOperacionFormacion(int indice) {
    return NombreDeTabla(kOperaciones, DarNumeroOperacionesFormacion(), indice);
}

int DarNumeroMovilidades() {
    return static_cast<int>(std::size(kMovilidades));
}

const char* DarNombreMovilidad(int indice) {
    return NombreDeTabla(kMovilidades, DarNumeroMovilidades(), indice);
}

int DarNumeroInserciones() {
    return static_cast<int>(std::size(kInserciones));
}

const char* DarNombreInsercion(int indice) {
    return NombreDeTabla(kInserciones, DarNumeroInserciones(), indice);
}

int DarNumeroFlagsFormacion() {
    return static_cast<int>(std::size(kFlags));
}

const char* DarNombreFlagFormacion(int indice) {
    return NombreDeTabla(kFlags, DarNumeroFlagsFormacion(), indice);
}

uint32_t DarValorFlagFormacion(int indice) {
    return indice >= 0 && indice < DarNumeroFlagsFormacion()
               ? static_cast<uint32_t>(kFlags[indice].valor)
               : 0;
}
