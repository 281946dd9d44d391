/*
 * Reads visual records into the registry's list and frees them with their geometry. LeerDefVisual
 * hands that list and the freeing function to the shared definition reader. TDefVisual::Leer sets
 * the defaults, then walks the keyword block, where each geometry keyword opens a nested block
 * read by LeerGeometriaVisual. The broken and destroyed looks are plain members, while the other
 * four states are vectors of owned pointers.
 */
#include "defs/DefVisual.h"

#include <cstdio>
#include <iterator>

#include "defs/Definiciones.h"

namespace {

// These ids tie the keyword tables below to the case labels of the two switches, so a new keyword
// needs an entry in both places.
enum : int32_t {
    PC_SOMBRA = 6,
    PC_SOMBRA_TAMA = 7,
    PC_OBJETO = 22,
    PC_IMPACTO = 28,
    PC_ROTO = 34,
    PC_NOMBRE = 44,
    PC_DESTRUIR = 48,
    PC_OFFSET = 54,
    PC_GEOMETRIA = 72,
    PC_CONSTRUCCION = 79,
    PC_DESTRUCCION = 80,
    PC_FLAGS = 114,
    PC_VISUAL = 137,
    PC_RADIO = 248,
    PC_ALTURA = 249,
};

const TPalabraClave kClaves[] = {
    {PC_NOMBRE, "*NOMBRE"},
    {PC_VISUAL, "*VISUAL"},
    {PC_ROTO, "*ROTO"},
    {PC_CONSTRUCCION, "*CONSTRUCCION"},
    {PC_DESTRUCCION, "*DESTRUCCION"},
    {PC_DESTRUIR, "*DESTRUIR"},
    {PC_IMPACTO, "*IMPACTO"},
    {PC_FLAGS, "*FLAGS"},
    {PC_OFFSET, "*OFFSET"},
    {PC_RADIO, "*RADIO"},
    {PC_ALTURA, "*ALTURA"},
};

const TPalabraClave kClavesGeometria[] = {
    {PC_OBJETO, "*OBJETO"},
    {PC_GEOMETRIA, "*GEOMETRIA"},
    {PC_SOMBRA_TAMA, "*SOMBRA_TAMA"},
    {PC_SOMBRA, "*SOMBRA"},
};

const TValorNombre kFlags[] = {
    {FLAG_SMOOTH_NIEBLA, "FLAG_SMOOTH_NIEBLA"},
    {FLAG_HUMO_CAMBIO_FASE_DESTRUCCION, "FLAG_HUMO_CAMBIO_FASE_DESTRUCCION"},
};

void LiberarGeometrias(CVectorGeometrias& geometrias) {
    LiberarVector(geometrias, DestruirDefinicion<TGeometriaVisual>);
}

// Reads a new geometry entry and appends it. Returns its block's status, or 1 when out of memory.
int AnyadirGeometria(CVectorGeometrias& geometrias, CLectorDatos* lector) {
    return LeerEnVector(
        geometrias, [&](TGeometriaVisual* g) { return LeerGeometriaVisual(g, lector); },
        DestruirDefinicion<TGeometriaVisual>);
}

}  // namespace

void AvisarTamanyoRejilla(CLectorDatos* lector, int ancho, int alto) {
    // Two ints of up to 11 characters and two spaces make 24, and the terminator fits in the
    // token's own length. A longer token is cut by snprintf.
    char texto[kLongitudTextoDefinicion + 24];  // the token and two numbers
    std::snprintf(texto, sizeof(texto), "%s %d %d", lector->DarToken(), ancho, alto);
    // The limit in this text is written out by hand and must follow kMaxLadoRejillaVisual.
    AvisarDefinicion("%s: tama\xF1o de rejilla no v\xE1lido (de 0 a 1024 por lado)", texto);
}

int LeerGeometriaVisual(TGeometriaVisual* geometria, CLectorDatos* lector) {
    geometria->objeto[0] = '\0';
    geometria->geometria[0] = '\0';
    return LeerBloque(lector, kClavesGeometria, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_OBJETO: LeerTexto(bloque, geometria->objeto); break;
        case PC_GEOMETRIA: LeerTexto(bloque, geometria->geometria); break;
        // The size must come before the values: a size of 3 2 makes 2 rows of 3 columns, and
        // *SOMBRA then reads 6 values. A failed size is the only keyword here that returns
        // non-zero.
        case PC_SOMBRA_TAMA: return LeerTamanyoRejilla(&geometria->sombra, bloque);
        case PC_SOMBRA: LeerRejillaHex(&geometria->sombra, bloque); break;
        default: break;
        }
        return 0;
    });
}

int TDefVisual::PonerValoresPorDefecto() {
    roto.objeto[0] = roto.geometria[0] = '\0';
    destruido.objeto[0] = destruido.geometria[0] = '\0';
    nombre[0] = '\0';
    flags = 0;
    offset[0] = offset[1] = 0.0f;
    // A record without *RADIO or *ALTURA keeps these two values.
    radio = 1.0f;
    altura = 2.0f;
    LiberarGeometrias(construccion);
    LiberarGeometrias(destruccion);
    LiberarGeometrias(normal);
    LiberarGeometrias(impactos);
    // The single | runs both Init calls even when the first fails; || would skip the second.
    return normal.Init(kPasoVectorDinamico, kPasoVectorDinamico) |
           impactos.Init(kPasoVectorDinamico, kPasoVectorDinamico);
}

int TDefVisual::Leer(CLectorDatos* lector) {
    if (PonerValoresPorDefecto() != 0) {
        return 1;
    }
    return LeerBloque(lector, kClaves, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_NOMBRE: LeerTexto(bloque, nombre); break;
        case PC_VISUAL: return AnyadirGeometria(normal, bloque);
        // A repeated *ROTO or *DESTRUIR writes over the same member, while the vector keywords add
        // one entry per block.
        case PC_ROTO: return LeerGeometriaVisual(&roto, bloque);
        case PC_CONSTRUCCION: return AnyadirGeometria(construccion, bloque);
        case PC_DESTRUCCION: return AnyadirGeometria(destruccion, bloque);
        case PC_DESTRUIR: return LeerGeometriaVisual(&destruido, bloque);
        case PC_IMPACTO: return AnyadirGeometria(impactos, bloque);
        case PC_FLAGS:
            LeerFlag(bloque, kFlags, "Flag de Definici\xF3n visual %s no reconocido", &flags);
            break;
        case PC_OFFSET: bloque->LeerVector2(offset); break;
        case PC_RADIO: bloque->LeerFloat(&radio, 0.0f); break;
        case PC_ALTURA: bloque->LeerFloat(&altura, 0.0f); break;
        default: break;
        }
        return 0;
    });
}

int LeerDefVisual(CLectorDatos* lector) {
    // LiberarDefVisual is passed because a record that fails halfway may already own geometry
    // entries.
    return LeerDefinicionEnLista(lector, DarListaDefVisuales(), LiberarDefVisual);
}

void LiberarDefVisual(TDefVisual* visual) {
    if (!visual) {
        return;
    }
    // The vectors hold raw pointers, so their entries go before the record does. The broken and
    // destroyed looks are members and go with it.
    LiberarGeometrias(visual->normal);
    LiberarGeometrias(visual->construccion);
    LiberarGeometrias(visual->destruccion);
    LiberarGeometrias(visual->impactos);
    DestruirDefinicion(visual);
}
