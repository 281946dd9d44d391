#include "defs/DefEstructura.h"

#include <cmath>
#include <iterator>

#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "world/NombresInternos.h"

namespace {

enum : int32_t {
    PC_DEFENSAS = 0,
    PC_SOMBRA = 6,
    PC_SOMBRA_TAMA = 7,
    PC_TIPO = 27,
    PC_VIDA = 29,
    PC_NOMBRE = 44,
    PC_COORD_ICONO = 52,
    PC_IDTEX_ICONO = 53,
    PC_MAX_REPARAR = 59,
    PC_MAX_CONSTRUIR = 60,
    PC_ALTO_SUPERFICIE = 73,
    PC_ANCHO_RODEO = 76,
    PC_ANCHO_RODEO_X = 77,
    PC_ANCHO_RODEO_Y = 78,
    PC_ALTO_PISO = 81,
    PC_IDSOMBRA = 84,
    PC_FACTOR_REPARACION = 86,
    PC_ANCHO_SOMBRA = 88,
    PC_ALTO_SOMBRA = 89,
    PC_REPRESENTACION = 90,
    PC_PUNTO_ENTRADA = 92,
    PC_PUNTO_SALIDA = 93,
    PC_PUNTO_ANEXO = 94,
    PC_PUNTO_SUPERFICIE = 95,
    PC_FUNCION_PLANA = 97,
    PC_FUNCION_PARABOLICA = 98,
    PC_CAPACIDAD_CARGA = 105,
    PC_MAX_TROPAS = 106,
    PC_FLAG = 114,
    PC_NOMBRE_TRADUCIBLE = 126,
    PC_CENTRO_RODEO = 128,
    PC_FACTOR_CONSTRUCCION = 131,
    PC_EJE_AJUSTE_X = 153,
    PC_EJE_AJUSTE_Y = 154,
    PC_IDTEX_CONSTRUIR = 155,
    PC_COORD_CONSTRUIR = 156,
    PC_BONUS_VISION = 188,
    PC_TAMA_CASILLAS = 230,
    PC_CASILLAS = 231,
    PC_TAMA_TERRENOS = 232,
    PC_TERRENOS = 233,
    PC_POSICIONES = 234,
    PC_FACTOR_DISPERSION = 237,
    PC_BONUS_DEFENSA = 273,
    PC_DESPL_SOMBRA = 274,
    PC_IDTEX_PCONSTRUIR = 276,
    PC_COORD_PCONSTRUIR = 277,
    PC_IDTEXT_PICONO = 278,
    PC_COORD_PICONO = 279,
};

const TPalabraClave kClaves[] = {
    {PC_NOMBRE, "*NOMBRE"},
    {PC_TIPO, "*TIPO"},
    {PC_REPRESENTACION, "*REPRESENTACION"},
    {PC_NOMBRE_TRADUCIBLE, "*NOMBRE_TRADUCIBLE"},
    {PC_POSICIONES, "*POSICIONES"},
    {PC_PUNTO_SUPERFICIE, "*PUNTO_SUPERFICIE"},
    {PC_SOMBRA_TAMA, "*SOMBRA_TAMA"},
    {PC_SOMBRA, "*SOMBRA"},
    {PC_TAMA_TERRENOS, "*TAMA_TERRENOS"},
    {PC_TERRENOS, "*TERRENOS"},
    {PC_TAMA_CASILLAS, "*TAMA_CASILLAS"},
    {PC_CASILLAS, "*CASILLAS"},
    {PC_CENTRO_RODEO, "*CENTRO_RODEO"},
    {PC_PUNTO_ENTRADA, "*PUNTO_ENTRADA"},
    {PC_PUNTO_SALIDA, "*PUNTO_SALIDA"},
    {PC_PUNTO_ANEXO, "*PUNTO_ANEXO"},
    {PC_FLAG, "*FLAG"},
    {PC_VIDA, "*VIDA"},
    {PC_MAX_REPARAR, "*MAX_REPARAR"},
    {PC_MAX_CONSTRUIR, "*MAX_CONSTRUIR"},
    {PC_FUNCION_PLANA, "*FUNCION_PLANA"},
    {PC_FUNCION_PARABOLICA, "*FUNCION_PARABOLICA"},
    {PC_ANCHO_RODEO, "*ANCHO_RODEO"},
    {PC_FACTOR_CONSTRUCCION, "*FACTOR_CONSTRUCCION"},
    {PC_FACTOR_REPARACION, "*FACTOR_REPARACION"},
    {PC_ALTO_PISO, "*ALTO_PISO"},
    {PC_ALTO_SUPERFICIE, "*ALTO_SUPERFICIE"},
    {PC_DEFENSAS, "*DEFENSAS"},
    {PC_BONUS_DEFENSA, "*BONUS_DEFENSA"},
    {PC_COORD_ICONO, "*COORD_ICONO"},
    {PC_IDTEX_ICONO, "*IDTEX_ICONO"},
    {PC_COORD_PICONO, "*COORD_PICONO"},
    {PC_IDTEXT_PICONO, "*IDTEXT_PICONO"},
    {PC_COORD_CONSTRUIR, "*COORD_CONSTRUIR"},
    {PC_IDTEX_CONSTRUIR, "*IDTEX_CONSTRUIR"},
    {PC_COORD_PCONSTRUIR, "*COORD_PCONSTRUIR"},
    {PC_IDTEX_PCONSTRUIR, "*IDTEX_PCONSTRUIR"},
    {PC_CAPACIDAD_CARGA, "*CAPACIDAD_CARGA"},
    {PC_MAX_TROPAS, "*MAX_TROPAS"},
    {PC_IDSOMBRA, "*IDSOMBRA"},
    {PC_ANCHO_SOMBRA, "*ANCHO_SOMBRA"},
    {PC_ALTO_SOMBRA, "*ALTO_SOMBRA"},
    {PC_DESPL_SOMBRA, "*DESPL_SOMBRA"},
    {PC_EJE_AJUSTE_X, "*EJE_AJUSTE_X"},
    {PC_EJE_AJUSTE_Y, "*EJE_AJUSTE_Y"},
    {PC_ANCHO_RODEO_X, "*ANCHO_RODEO_X"},
    {PC_ANCHO_RODEO_Y, "*ANCHO_RODEO_Y"},
    {PC_BONUS_VISION, "*BONUS_VISION"},
    {PC_FACTOR_DISPERSION, "*FACTOR_DISPERSION"},
};

const TValorNombre kFlags[] = {
    {FLAG_EMBESTIBLE, "FLAG_EMBESTIBLE"},
    {FLAG_ESQUIVABLE_ESTRUCTURA, "FLAG_ESQUIVABLE"},
    {FLAG_CONSTRUIBLE_ESTRUCTURA, "FLAG_CONSTRUIBLE"},
    {FLAG_PERMANECE_AL_DESTRUIR, "FLAG_PERMANECE_AL_DESTRUIR"},
    {FLAG_CONTENEDOR_ESTRUCTURA, "FLAG_CONTENEDOR"},
    {FLAG_DEJA_RUINAS, "FLAG_DEJA_RUINAS"},
    {FLAG_USA_ENTRADA, "FLAG_USA_ENTRADA"},
    {FLAG_USA_SALIDA, "FLAG_USA_SALIDA"},
    {FLAG_USA_ANEXO, "FLAG_USA_ANEXO"},
    {FLAG_ROTABLE, "FLAG_ROTABLE"},
    {FLAG_NO_ATACABLE, "FLAG_NO_ATACABLE"},
};

struct TCampoEntero {
    int32_t id;
    int32_t TDefEstructura::*campo;
};

struct TCampoFloat {
    int32_t id;
    float TDefEstructura::*campo;
};

// Keywords of one integer or one float each.
const TCampoEntero kEnteros[] = {
    {PC_VIDA, &TDefEstructura::vida},
    {PC_MAX_REPARAR, &TDefEstructura::maxReparar},
    {PC_MAX_CONSTRUIR, &TDefEstructura::maxConstruir},
    {PC_IDTEX_ICONO, &TDefEstructura::idTexIcono},
    {PC_IDTEXT_PICONO, &TDefEstructura::idTexPIcono},
    {PC_IDTEX_CONSTRUIR, &TDefEstructura::idTexConstruir},
    {PC_IDTEX_PCONSTRUIR, &TDefEstructura::idTexPConstruir},
    {PC_CAPACIDAD_CARGA, &TDefEstructura::capacidadCarga},
    {PC_MAX_TROPAS, &TDefEstructura::maxTropas},
    {PC_IDSOMBRA, &TDefEstructura::idSombra},
};

const TCampoFloat kFloats[] = {
    {PC_ANCHO_RODEO, &TDefEstructura::anchoRodeo},
    {PC_FACTOR_CONSTRUCCION, &TDefEstructura::factorConstruccion},
    {PC_FACTOR_REPARACION, &TDefEstructura::factorReparacion},
    {PC_ALTO_PISO, &TDefEstructura::altoPiso},
    {PC_ALTO_SUPERFICIE, &TDefEstructura::altoSuperficie},
    {PC_ANCHO_SOMBRA, &TDefEstructura::anchoSombra},
    {PC_ALTO_SOMBRA, &TDefEstructura::altoSombra},
    {PC_EJE_AJUSTE_X, &TDefEstructura::ejeAjusteX},
    {PC_EJE_AJUSTE_Y, &TDefEstructura::ejeAjusteY},
    {PC_ANCHO_RODEO_X, &TDefEstructura::anchoRodeoX},
    {PC_ANCHO_RODEO_Y, &TDefEstructura::anchoRodeoY},
    {PC_BONUS_VISION, &TDefEstructura::bonusVision},
    {PC_FACTOR_DISPERSION, &TDefEstructura::factorDispersion},
};

void LeerPar(int32_t* par, CLectorDatos* lector) {
    lector->LeerEntero(&par[0], 0);
    lector->LeerEntero(&par[1], 0);
}

void LeerCasillas(CMatriz2D<bool>* casillas, CLectorDatos* lector) {
    LeerValoresRejilla(casillas, lector, [](CLectorDatos* l, int* v) { l->LeerEntero(v, 0); });
}

int AnyadirPuntoSuperficie(CVectorDinamico<TPuntoSuperficie>* puntos, CLectorDatos* lector) {
    TPuntoSuperficie punto;
    lector->LeerVector3(&punto.x);
    return puntos->Insertar(punto, -1);
}

// A damage record made when missing, every kind at the value.
int PrepararDanyo(TDanyo** danyo, int32_t valor) {
    if (!*danyo) {
        *danyo = CrearDefinicion<TDanyo>();
    }
    if (!*danyo) {
        return 1;
    }
    **danyo = TDanyo{valor, valor, valor, valor, valor};
    return 0;
}

}  // namespace

int TDefEstructura::PonerValoresPorDefecto() {
    nombre[0] = representacion[0] = nombreTraducible[0] = '\0';
    tipo = nullptr;
    centroRodeo[0] = centroRodeo[1] = 0.0f;
    for (float* punto : {puntoEntrada, puntoSalida}) {
        punto[0] = punto[1] = punto[2] = 0.0f;
    }
    flags = 0;
    vida = 1;
    maxReparar = 15;
    maxConstruir = 30;
    funcionSuperficie = FUNCION_PLANA;
    valorFuncion = 0.0f;
    anchoRodeo = anchoRodeoX = anchoRodeoY = 0.0f;
    factorConstruccion = 0.0f;
    factorReparacion = 50.0f;
    altoPiso = altoSuperficie = 0.0f;
    capacidadCarga = maxTropas = 0;
    idSombra = -1;
    // Empty grids hold no memory, so sizing them cannot fail.
    (void)sombra.Init(0, 0);
    (void)terrenos.Init(0, 0);
    (void)casillas.Init(0, 0);
    if (PrepararDanyo(&defensas, 0) != 0 ||
        PrepararDanyo(&bonusDefensa, kBonusDefensaEstructura) != 0) {
        return 1;
    }
    return posiciones.Init(kPasoVectorDinamico, kPasoVectorDinamico) |
           puntosSuperficie.Init(kPasoVectorDinamico, kPasoVectorDinamico);
}

bool TDefEstructura::LeerCampoSimple(int32_t id, CLectorDatos* lector) {
    if (const TCampoEntero* entero = BuscarCampo(kEnteros, id)) {
        lector->LeerEntero(&(this->*entero->campo), 0);
        return true;
    }
    if (const TCampoFloat* real = BuscarCampo(kFloats, id)) {
        lector->LeerFloat(&(this->*real->campo), 0.0f);
        return true;
    }
    return false;
}

int TDefEstructura::LeerClave(int32_t id, CLectorDatos* lector) {
    if (LeerCampoSimple(id, lector)) {
        return 0;
    }
    char texto[kLongitudTextoDefinicion];
    switch (id) {
    case PC_NOMBRE: LeerTexto(lector, nombre); break;
    case PC_TIPO:
        LeerTexto(lector, texto);
        tipo = InternarNombre(texto);
        break;
    case PC_REPRESENTACION: LeerTexto(lector, representacion); break;
    case PC_NOMBRE_TRADUCIBLE: LeerTexto(lector, nombreTraducible); break;
    case PC_POSICIONES: return LeerPosiciones(&posiciones, lector);
    case PC_PUNTO_SUPERFICIE: return AnyadirPuntoSuperficie(&puntosSuperficie, lector);
    case PC_SOMBRA_TAMA: return LeerTamanyoRejilla(&sombra, lector);
    case PC_SOMBRA: LeerRejillaHex(&sombra, lector); break;
    case PC_TAMA_TERRENOS: return LeerTamanyoRejilla(&terrenos, lector);
    case PC_TERRENOS: LeerRejillaHex(&terrenos, lector); break;
    case PC_TAMA_CASILLAS: return LeerTamanyoRejilla(&casillas, lector);
    case PC_CASILLAS: LeerCasillas(&casillas, lector); break;
    case PC_CENTRO_RODEO: lector->LeerVector2(centroRodeo); break;
    case PC_PUNTO_ENTRADA: lector->LeerVector3(puntoEntrada); break;
    case PC_PUNTO_SALIDA: lector->LeerVector3(puntoSalida); break;
    case PC_PUNTO_ANEXO: lector->LeerVector3(puntoAnexo); break;
    case PC_DESPL_SOMBRA: lector->LeerVector3(desplSombra); break;
    case PC_FLAG:
        LeerFlag(lector, kFlags, "Tipo de flag de estructura %s no reconocido", &flags);
        break;
    case PC_FUNCION_PLANA:
    case PC_FUNCION_PARABOLICA:
        funcionSuperficie = id == PC_FUNCION_PLANA ? FUNCION_PLANA : FUNCION_PARABOLICA;
        lector->LeerFloat(&valorFuncion, 0.0f);
        break;
    case PC_DEFENSAS: return LeerDanyo(defensas, lector);
    case PC_BONUS_DEFENSA: return LeerDanyo(bonusDefensa, lector);
    case PC_COORD_ICONO: LeerPar(coordIcono, lector); break;
    case PC_COORD_PICONO: LeerPar(coordPIcono, lector); break;
    case PC_COORD_CONSTRUIR: LeerPar(coordConstruir, lector); break;
    case PC_COORD_PCONSTRUIR: LeerPar(coordPConstruir, lector); break;
    default: break;
    }
    return 0;
}

int TDefEstructura::Leer(CLectorDatos* lector) {
    if (PonerValoresPorDefecto() != 0) {
        return 1;
    }
    const int estado = LeerBloque(
        lector, kClaves, [&](int32_t id, CLectorDatos* bloque) { return LeerClave(id, bloque); });
    if (anchoRodeoX != 0.0f && anchoRodeoY != 0.0f) {
        anchoRodeo = std::sqrt(anchoRodeoX * anchoRodeoX + anchoRodeoY * anchoRodeoY);
    }
    if (estado == 0) {
        CalcularSuperficie();
    }
    return estado;
}

void TDefEstructura::CalcularSuperficie() {
    const int numPuntos = puntosSuperficie.DarNumElementos();
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    for (int i = 0; i < numPuntos; i++) {
        const TPuntoSuperficie& p = puntosSuperficie[i];
        if (i == 0 || p.x < minX) minX = p.x;
        if (i == 0 || p.x > maxX) maxX = p.x;
        if (i == 0 || p.z < minZ) minZ = p.z;
        if (i == 0 || p.z > maxZ) maxZ = p.z;
    }
    esquinasSuperficie[0] = TParFloat{minX, maxZ};
    esquinasSuperficie[1] = TParFloat{minX, minZ};
    esquinasSuperficie[2] = TParFloat{maxX, minZ};
    esquinasSuperficie[3] = TParFloat{maxX, maxZ};
    anchoSuperficie = maxX - minX;
    parabola[0] = parabola[1] = parabola[2] = 0.0f;
    // A parabola needs a span: an arch of no width stays flat instead of dividing by zero.
    if (funcionSuperficie != FUNCION_PARABOLICA || anchoSuperficie <= 0.0f) {
        return;
    }
    const float w = anchoSuperficie;
    const float h = w / 2.0f;
    const float f = valorFuncion;
    parabola[0] = -(w * f) / (w * w * h - w * h * h);
    parabola[1] = (f - parabola[0] * h * h) / h;
}

float TDefEstructura::DarAlturaSuperficie(float x) const {
    return parabola[0] * x * x + parabola[1] * x + parabola[2];
}

float TDefEstructura::DarRadioRodeo2() const {
    if (anchoRodeoX != 0.0f && anchoRodeoY != 0.0f) {
        return anchoRodeoX * anchoRodeoX + anchoRodeoY * anchoRodeoY;
    }
    return anchoRodeo * anchoRodeo;
}

const char* TDefEstructura::DarNombreFlag(uint32_t flag) {
    return BuscarNombrePorValor(static_cast<int>(flag), kFlags, std::size(kFlags), nullptr);
}

void TDefEstructura::Liberar() {
    DestruirDefinicion(defensas);
    DestruirDefinicion(bonusDefensa);
    defensas = bonusDefensa = nullptr;
    sombra.Liberar();
    terrenos.Liberar();
    casillas.Liberar();
    posiciones.End();
    puntosSuperficie.End();
}

int LeerDefEstructura(CLectorDatos* lector) {
    return LeerDefinicionEnLista(lector, DarListaDefEstructuras(), LiberarDefEstructura);
}

void LiberarDefEstructura(TDefEstructura* estructura) {
    if (estructura) {
        estructura->Liberar();
        DestruirDefinicion(estructura);
    }
}
