/*
 * Loads ground textures on demand and hands them to the terrain as shared CTextura objects.
 * DarTextura looks an index up in entradas and, on first use, CargarTextura reads the texel levels
 * into a buffer, fills in missing ones and uploads those kept through creador. Init must succeed
 * first, since iniciada gates both DarTextura and End. Around a device loss, Liberar and then
 * Restaurar empty and refill the same objects, so pointers already handed out stay valid.
 */
#include "engine3d/terrain/PaletaSuelo.h"

#include <vector>

#include "engine3d/terrain/FicheroPaletaSuelo.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/textures/GestorTexturas.h"

namespace {

// Level k + 1 from level k, both stored one after the other from datos: each texel is the one at
// twice its coordinates in the level above.
void GenerarNivel(uint8_t* datos, int32_t nivel) {
    // Side of the level read, in texels of 3 bytes. For nivel 2, origen skips levels 0 and 1, and
    // destino starts right after level 2.
    const int32_t lado = kLadoTexturaSuelo >> nivel;
    uint8_t* origen = datos;
    for (int32_t k = 0; k < nivel; k++) {
        const int32_t ladoNivel = kLadoTexturaSuelo >> k;
        origen += 3 * ladoNivel * ladoNivel;
    }
    uint8_t* destino = origen + 3 * lado * lado;
    for (int32_t y = 0; y < lado / 2; y++) {
        for (int32_t x = 0; x < lado / 2; x++) {
            const uint8_t* texel = origen + 3 * (2 * y * lado + 2 * x);
            uint8_t* nuevo = destino + 3 * (y * (lado / 2) + x);
            nuevo[0] = texel[0];
            nuevo[1] = texel[1];
            nuevo[2] = texel[2];
        }
    }
}

}  // namespace

int CPaletaSuelo::Init(CFicheroPaletaSuelo* nuevoFichero, CRenderDevice* nuevoDispositivo,
                       plat::GfxSystem* directDraw, int32_t nuevaReduccion, int32_t nuevosMips,
                       bool nuevaMemoriaSistema) {
    End();
    // The load buffer holds level 0 and four below it: the levels kept must lie within.
    if (nuevaReduccion < 0 || nuevaReduccion > 1 || nuevosMips < 1 ||
        nuevaReduccion + nuevosMips > kMaxMipsSuelo + 1) {
        return 1;
    }
    fichero = nuevoFichero;
    dispositivo = nuevoDispositivo;
    reduccion = nuevaReduccion;
    numMips = nuevosMips;
    memoriaSistema = nuevaMemoriaSistema;
    entradas.assign(static_cast<size_t>(fichero->DarNumTexturas()), TEntrada());
    // Without a 3D device the creator stays unbound until Restaurar binds it.
    if (dispositivo->DarDispositivo() && creador.Init(dispositivo, directDraw) != 0) {
        return 1;
    }
    if (dispositivo->RegistrarRecurso(this) != 0) {
        // End does nothing until iniciada is set, so a failure here has to release the creator
        // itself.
        creador.End();
        return 1;
    }
    iniciada = true;
    return 0;
}

void CPaletaSuelo::End() {
    if (!iniciada) {
        return;
    }
    LiberarTexturas();
    entradas.clear();
    creador.End();
    dispositivo->QuitarRecurso(this);
    iniciada = false;
}

void CPaletaSuelo::LiberarTexturas() {
    for (TEntrada& entrada : entradas) {
        delete entrada.textura;
        entrada.textura = nullptr;
    }
}

int CPaletaSuelo::DarTextura(int32_t indice, uint8_t a, uint8_t b, CTextura** textura) {
    *textura = nullptr;
    if (!iniciada || indice < 0 || indice >= DarNumEntradas()) {
        return 1;
    }
    TEntrada& entrada = entradas[static_cast<size_t>(indice)];
    if (!entrada.textura) {
        auto* nueva = new CTextura;
        if (CargarTextura(indice, nueva) != 0) {
            delete nueva;
            return 1;
        }
        // The index alone decides a hit: a and b are recorded at the first load, and later calls
        // with other values get the same texture.
        entrada = TEntrada{nueva, a, b, indice};
    }
    *textura = entrada.textura;
    return 0;
}

int CPaletaSuelo::CargarTextura(int32_t indice, CTextura* textura) {
    if (!dispositivo->DarDispositivo()) {
        // Success with an empty texture: the entry is kept, and Restaurar fills it once there is a
        // device.
        return 0;
    }
    std::vector<uint8_t> buffer(kBytesBufferSuelo);
    if (fichero->LeerTextura(indice, buffer.data()) != 0) {
        return 1;
    }
    // Levels the file does not store are made from the one above (all of them without the mip
    // magic); the buffer holds four below level 0.
    const int32_t ultimoNivel = reduccion + numMips - 1;
    // With DarNumMips 0, reduccion 1 and numMips 2, ultimoNivel is 2: level 1 is made from 0 and
    // level 2 from 1. The upload then starts at level 1.
    for (int32_t nivel = fichero->DarNumMips(); nivel < ultimoNivel && nivel < kMaxMipsSuelo;
         nivel++) {
        GenerarNivel(buffer.data(), nivel);
    }
    const uint8_t* datos = buffer.data();
    int32_t lado = kLadoTexturaSuelo;
    // Moves past the dropped levels, so datos and lado describe the first level kept.
    for (int32_t k = 0; k < reduccion; k++) {
        datos += 3 * lado * lado;
        lado /= 2;
    }
    DarGestorTexturas()->PonerCategoria(TEXTURA_PALETA_SUELO);
    const uint32_t colocacion = memoriaSistema ? kTexturaMemoriaSistema : 0;
    if (creador.CrearTextura(lado, lado, false, false, false, textura, colocacion,
                             static_cast<uint32_t>(numMips)) != 0) {
        return 1;
    }
    return creador.CargarPixelesMip(lado, lado, 24, datos, textura);
}

void CPaletaSuelo::Liberar() {
    for (TEntrada& entrada : entradas) {
        if (entrada.textura) {
            entrada.textura->Liberar();
        }
    }
    creador.End();
}

int32_t CPaletaSuelo::Restaurar(CRenderDevice& nuevoDispositivo, plat::GfxSystem& sistema) {
    dispositivo = &nuevoDispositivo;
    if (creador.Init(dispositivo, &sistema) != 0) {
        return 1;
    }
    // Only entries loaded before are read again, and the first failure stops the loop with the
    // rest still empty.
    for (TEntrada& entrada : entradas) {
        if (entrada.textura && CargarTextura(entrada.indice, entrada.textura) != 0) {
            return 1;
        }
    }
    return 0;
}
