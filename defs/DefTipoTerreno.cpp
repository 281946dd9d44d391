#include "defs/DefTipoTerreno.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/Texto.h"
#include "defs/Danyo.h"
#include "defs/Definiciones.h"

namespace {

enum : int32_t {
    PC_TIPO = 27,
    PC_DEFTEXTURA = 41,
    PC_COLOR_HUMO = 134,
    PC_DEFAULT_BOSQUE = 135,
    PC_COLOR_EN_BOSQUE = 136,
    PC_TIPO_PUENTE = 187,
    PC_TIPO_PAJARO = 225,
    PC_MIN_PAJAROS = 226,
    PC_MAX_PAJAROS = 227,
    PC_PERIODO_PAJAROS = 228,
    PC_PROBABILIDAD_PAJAROS = 229,
    PC_NIEVE = 253,
    PC_TIEMPO_MAX_CON_LLUVIA = 254,
    PC_TIEMPO_MIN_CON_LLUVIA = 255,
    PC_TIEMPO_MAX_SIN_LLUVIA = 256,
    PC_TIEMPO_MIN_SIN_LLUVIA = 257,
    PC_CANTIDAD_RELAMPAGOS = 258,
    PC_VENTISCA_DESIERTO = 259,
    PC_TIPO_HUMO_RASTRO = 261,
};

const TPalabraClave kClaves[] = {
    {PC_TIPO, "*TIPO"},
    {PC_TIPO_PUENTE, "*TIPO_PUENTE"},
    {PC_COLOR_HUMO, "*COLOR_HUMO"},
    {PC_DEFAULT_BOSQUE, "*DEFAULT_BOSQUE"},
    {PC_COLOR_EN_BOSQUE, "*COLOR_EN_BOSQUE"},
    {PC_DEFTEXTURA, "*DEFTEXTURA"},
    {PC_TIPO_PAJARO, "*TIPO_PAJARO"},
    {PC_MIN_PAJAROS, "*MIN_PAJAROS"},
    {PC_MAX_PAJAROS, "*MAX_PAJAROS"},
    {PC_PERIODO_PAJAROS, "*PERIODO_PAJAROS"},
    {PC_PROBABILIDAD_PAJAROS, "*PROBABILIDAD_PAJAROS"},
    {PC_NIEVE, "*NIEVE"},
    {PC_VENTISCA_DESIERTO, "*VENTISCA_DESIERTO"},
    {PC_TIEMPO_MIN_CON_LLUVIA, "*TIEMPO_MIN_CON_LLUVIA"},
    {PC_TIEMPO_MAX_CON_LLUVIA, "*TIEMPO_MAX_CON_LLUVIA"},
    {PC_TIEMPO_MIN_SIN_LLUVIA, "*TIEMPO_MIN_SIN_LLUVIA"},
    {PC_TIEMPO_MAX_SIN_LLUVIA, "*TIEMPO_MAX_SIN_LLUVIA"},
    {PC_CANTIDAD_RELAMPAGOS, "*CANTIDAD_RELAMPAGOS"},
    {PC_TIPO_HUMO_RASTRO, "*TIPO_HUMO_RASTRO"},
};

const TValorNombre kHumosRastro[] = {
    {TIPO_HUMO_RASTRO_TIERRA, "TIPO_HUMO_RASTRO_TIERRA"},
    {TIPO_HUMO_RASTRO_ARENA, "TIPO_HUMO_RASTRO_ARENA"},
    {TIPO_HUMO_RASTRO_NIEVE, "TIPO_HUMO_RASTRO_NIEVE"},
};

uint32_t LeerColor(CLectorDatos* lector) {
    int valor = 0;
    lector->LeerHex(&valor, 0);
    return static_cast<uint32_t>(valor);
}

void LeerEnteroHex(int32_t* valor, CLectorDatos* lector) {
    lector->LeerHex(valor, 0);
}

}  // namespace

int TDefTipoTerreno::PonerValoresPorDefecto() {
    coloresBosque = static_cast<uint32_t*>(Reservar(sizeof(uint32_t) * kNumColoresBosque));
    if (!coloresBosque) {
        return 1;
    }
    std::memset(coloresBosque, 0, sizeof(uint32_t) * kNumColoresBosque);
    return texturas.Init(kPasoVectorDinamico, kPasoVectorDinamico) |
           pajaros.Init(4, kPasoVectorDinamico);
}

void TDefTipoTerreno::LeerColorEnBosque(CLectorDatos* lector) {
    int indice = 0;
    lector->LeerEntero(&indice, 0);
    const uint32_t color = LeerColor(lector);
    // Forest kinds run 0 to 8: any other index would write past the colours.
    if (indice < 0 || indice >= kNumColoresBosque) {
        char texto[16];
        std::snprintf(texto, sizeof(texto), "%d", indice);
        AvisarDefinicion("*COLOR_EN_BOSQUE %s: el indice de bosque va de 0 a 8", texto);
        return;
    }
    coloresBosque[indice] = color;
}

void TDefTipoTerreno::LeerHumoRastro(CLectorDatos* lector) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    bool noEncontrado = false;
    const int valor = BuscarValorPorNombre(nombre, kHumosRastro, std::size(kHumosRastro),
                                           &noEncontrado);
    if (noEncontrado) {
        AvisarDefinicion("Tipo Humo Rastro %s no definido", nombre);
        return;
    }
    tipoHumoRastro = valor;
}

int TDefTipoTerreno::AnyadirTextura(CLectorDatos* lector) {
    TTexturaTerreno* textura = CrearDefinicion<TTexturaTerreno>();
    if (!textura) {
        return 1;
    }
    LeerTexto(lector, textura->nombre);
    lector->LeerEntero(&textura->valor, 0);
    if (texturas.Insertar(textura, -1) != 0) {
        DestruirDefinicion(textura);
        return 1;
    }
    return 0;
}

int TDefTipoTerreno::AnyadirPajaro(CLectorDatos* lector) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    char* copia = DuplicarTexto(nombre);
    if (!copia) {
        return 1;
    }
    if (pajaros.Insertar(copia, -1) != 0) {
        ::Liberar(copia);
        return 1;
    }
    return 0;
}

int TDefTipoTerreno::LeerClave(int32_t id, CLectorDatos* lector) {
    switch (id) {
    case PC_TIPO: LeerTexto(lector, tipo); break;
    case PC_TIPO_PUENTE: LeerTexto(lector, tipoPuente); break;
    case PC_COLOR_HUMO: colorHumo = LeerColor(lector); break;
    case PC_DEFAULT_BOSQUE:
        colorBosqueDefecto = LeerColor(lector);
        for (int i = 0; i < kNumColoresBosque; i++) {
            coloresBosque[i] = colorBosqueDefecto;
        }
        break;
    case PC_COLOR_EN_BOSQUE: LeerColorEnBosque(lector); break;
    case PC_DEFTEXTURA: return AnyadirTextura(lector);
    case PC_TIPO_PAJARO: return AnyadirPajaro(lector);
    case PC_MIN_PAJAROS: lector->LeerEntero(&minPajaros, 0); break;
    case PC_MAX_PAJAROS: lector->LeerEntero(&maxPajaros, 0); break;
    case PC_PERIODO_PAJAROS:
        lector->LeerEntero(&periodoPajaros, 0);
        periodoPajaros = SegundosATicks(periodoPajaros);
        break;
    case PC_PROBABILIDAD_PAJAROS: lector->LeerFloat(&probabilidadPajaros, 0.0f); break;
    case PC_NIEVE: clima = CLIMA_NIEVE; break;
    case PC_VENTISCA_DESIERTO: clima = CLIMA_VENTISCA_DESIERTO; break;
    case PC_TIEMPO_MIN_CON_LLUVIA: LeerEnteroHex(&tiempoMinConLluvia, lector); break;
    case PC_TIEMPO_MAX_CON_LLUVIA: LeerEnteroHex(&tiempoMaxConLluvia, lector); break;
    case PC_TIEMPO_MIN_SIN_LLUVIA: LeerEnteroHex(&tiempoMinSinLluvia, lector); break;
    case PC_TIEMPO_MAX_SIN_LLUVIA: LeerEnteroHex(&tiempoMaxSinLluvia, lector); break;
    case PC_CANTIDAD_RELAMPAGOS: LeerEnteroHex(&cantidadRelampagos, lector); break;
    case PC_TIPO_HUMO_RASTRO: LeerHumoRastro(lector); break;
    default: break;
    }
    return 0;
}

int TDefTipoTerreno::Leer(CLectorDatos* lector) {
    if (PonerValoresPorDefecto() != 0) {
        return 1;
    }
    return LeerBloque(lector, kClaves,
                      [&](int32_t id, CLectorDatos* bloque) { return LeerClave(id, bloque); });
}

int32_t TDefTipoTerreno::BuscarTextura(const char* nombre) const {
    for (int i = texturas.DarNumElementos() - 1; i >= 0; i--) {
        if (CompararSinMayusculas(texturas[i]->nombre, nombre) == 0) {
            return texturas[i]->valor;
        }
    }
    return 0;
}

void TDefTipoTerreno::Liberar() {
    ::Liberar(coloresBosque);
    coloresBosque = nullptr;
    LiberarVector(texturas, DestruirDefinicion<TTexturaTerreno>);
    LiberarVector(pajaros, ::Liberar);
}

int LeerDefTipoTerreno(CLectorDatos* lector) {
    return LeerDefinicionEnLista(lector, DarListaDefTiposTerreno(), LiberarDefTipoTerreno);
}

void LiberarDefTipoTerreno(TDefTipoTerreno* tipoTerreno) {
    if (tipoTerreno) {
        tipoTerreno->Liberar();
        DestruirDefinicion(tipoTerreno);
    }
}
