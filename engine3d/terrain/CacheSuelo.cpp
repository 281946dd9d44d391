/*
 * Maps tile codes to slots in a few shared textures and decides which tile leaves when room is
 * needed. Three structures change together: the code table, a doubly linked list of slots ordered
 * by use, and fill lists that group the textures by slots in use. In a frame Envejecer clears the
 * counters and frees old slots, DarHueco then finds or loads tiles, and Estadisticas closes the
 * frame by advancing marco, the clock all ages are measured with. A device restore rebuilds the
 * textures and starts with no tile cached.
 */
#include "engine3d/terrain/CacheSuelo.h"

#include <algorithm>

#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/textures/GestorTexturas.h"

namespace {

// Both limits count frames of marco and are compared strictly: a slot last used at marco 10 stays
// at 15 and is freed at 16.
constexpr uint32_t kMaxSinUso = 5;
constexpr uint32_t kMaxDesdeCarga = 30;

}  // namespace

int CCacheSuelo::Init(int32_t numTexturas, int32_t numCodigos, CRenderDevice* nuevoDispositivo,
                      plat::GfxSystem* nuevoDirectDraw, int32_t nuevaReduccion,
                      int32_t nuevosMips) {
    End();
    // Slots number texture x 16 + position: one cache holds 16 textures.
    if (numTexturas != kTexturasCacheSuelo || numCodigos < 0 || nuevaReduccion < 0 ||
        nuevaReduccion > 1 || nuevosMips < 1) {
        return 1;
    }
    dispositivo = nuevoDispositivo;
    directDraw = nuevoDirectDraw;
    reduccion = nuevaReduccion;
    numMips = nuevosMips;
    tamTextura = 256 >> reduccion;
    tablaCodigos.assign(static_cast<size_t>(numCodigos), -1);
    // iniciada is still false here, so End would do nothing; a failure has to undo the textures
    // and the code table itself.
    if (CrearTexturas() != 0 || dispositivo->RegistrarRecurso(this) != 0) {
        BorrarTexturas();
        tablaCodigos.clear();
        return 1;
    }
    VaciarHuecos();
    iniciada = true;
    return 0;
}

void CCacheSuelo::End() {
    if (!iniciada) {
        return;
    }
    dispositivo->QuitarRecurso(this);
    BorrarTexturas();
    tablaCodigos.clear();
    huecos.clear();
    listasLlenado.clear();
    iniciada = false;
}

int CCacheSuelo::CrearTexturas() {
    BorrarTexturas();
    // Without a 3D device the records and their CTextura objects are still made, only without
    // surfaces, so slots can be handed out and Copiar simply returns. Restaurar makes them again
    // once there is a device.
    const bool enlazado = dispositivo->DarDispositivo() && creador.Init(dispositivo, directDraw) == 0;
    texturas.assign(kTexturasCacheSuelo, TTexturaCache());
    for (int32_t i = 0; i < kTexturasCacheSuelo; i++) {
        TTexturaCache& registro = texturas[static_cast<size_t>(i)];
        std::fill(std::begin(registro.codigos), std::end(registro.codigos), -1);
        registro.numero = i;
        registro.textura = new CTextura;
        if (!enlazado) {
            continue;
        }
        DarGestorTexturas()->PonerCategoria(TEXTURA_CACHE_SUELO);
        if (creador.CrearTextura(tamTextura, tamTextura, false, false, false, registro.textura, 0,
                                 static_cast<uint32_t>(numMips)) != 0) {
            return 1;
        }
    }
    return 0;
}

void CCacheSuelo::BorrarTexturas() {
    for (TTexturaCache& registro : texturas) {
        delete registro.textura;
    }
    texturas.clear();
    creador.End();
}

// Every slot free, linked in order (slot 0 least recent); every texture empty in fill list 0;
// no tile cached.
void CCacheSuelo::VaciarHuecos() {
    // Slot numbers are fixed by texture and position; only the links change later. The ends of the
    // chain hold -1, which is how the list functions recognise its first and last slot.
    huecos.assign(kHuecosCacheSuelo, THueco());
    for (int32_t i = 0; i < kHuecosCacheSuelo; i++) {
        huecos[static_cast<size_t>(i)].anterior = i - 1;
        huecos[static_cast<size_t>(i)].siguiente = i + 1 < kHuecosCacheSuelo ? i + 1 : -1;
    }
    menosReciente = 0;
    masReciente = kHuecosCacheSuelo - 1;
    listasLlenado.assign(kHuecosTexturaSuelo + 1, {});
    for (TTexturaCache& registro : texturas) {
        std::fill(std::begin(registro.codigos), std::end(registro.codigos), -1);
        registro.usados = 0;
        listasLlenado[0].push_back(registro.numero);
    }
    std::fill(tablaCodigos.begin(), tablaCodigos.end(), -1);
}

CTextura* CCacheSuelo::DarTextura(int32_t numero) const {
    if (numero < 0 || static_cast<size_t>(numero) >= texturas.size()) {
        return nullptr;
    }
    return texturas[static_cast<size_t>(numero)].textura;
}

// Unlinks the slot by joining its two neighbours. A missing neighbour means the slot was an end of
// the list, so menosReciente or masReciente moves instead. The slot must be linked when this is
// called: with both links at -1 it would be taken for the only one and both ends would be
// overwritten.
void CCacheSuelo::QuitarDeUso(int32_t hueco) {
    THueco& h = huecos[static_cast<size_t>(hueco)];
    if (h.anterior >= 0) {
        huecos[static_cast<size_t>(h.anterior)].siguiente = h.siguiente;
    } else {
        menosReciente = h.siguiente;
    }
    if (h.siguiente >= 0) {
        huecos[static_cast<size_t>(h.siguiente)].anterior = h.anterior;
    } else {
        masReciente = h.anterior;
    }
    h.anterior = h.siguiente = -1;
}

// The slot is unlinked before masReciente is read, so moving a slot that is already the most
// recent works: the end first steps back to its neighbour and the slot is then appended after it.
void CCacheSuelo::PonerMasReciente(int32_t hueco) {
    QuitarDeUso(hueco);
    THueco& h = huecos[static_cast<size_t>(hueco)];
    h.anterior = masReciente;
    if (masReciente >= 0) {
        huecos[static_cast<size_t>(masReciente)].siguiente = hueco;
    } else {
        menosReciente = hueco;
    }
    masReciente = hueco;
}

void CCacheSuelo::PonerMenosReciente(int32_t hueco) {
    QuitarDeUso(hueco);
    THueco& h = huecos[static_cast<size_t>(hueco)];
    h.siguiente = menosReciente;
    if (menosReciente >= 0) {
        huecos[static_cast<size_t>(menosReciente)].anterior = hueco;
    } else {
        masReciente = hueco;
    }
    menosReciente = hueco;
}

// A texture's used count changed from usadosAntes: it leaves that fill list for the end of the
// list of its new count.
void CCacheSuelo::MoverALista(int32_t textura, int32_t usadosAntes) {
    std::vector<int32_t>& antes = listasLlenado[static_cast<size_t>(usadosAntes)];
    // usadosAntes must name the list that really holds the texture, since erasing the end iterator
    // is undefined. Callers therefore change usados first and pass the old count.
    antes.erase(std::find(antes.begin(), antes.end(), textura));
    listasLlenado[static_cast<size_t>(texturas[static_cast<size_t>(textura)].usados)].push_back(
        textura);
}

// The first texture of the fullest fill list that still has room; -1 when all are full.
int32_t CCacheSuelo::DarTexturaConHueco() const {
    for (int32_t n = kHuecosTexturaSuelo - 1; n >= 0; n--) {
        if (!listasLlenado[static_cast<size_t>(n)].empty()) {
            return listasLlenado[static_cast<size_t>(n)].front();
        }
    }
    return -1;
}

// The slot must be in use, because its code indexes the table and has to be read before it is
// reset. Freed slots go to the least recent end while used ones go to the other, so free slots
// always come before used ones in the list.
void CCacheSuelo::LiberarHueco(int32_t hueco) {
    THueco& h = huecos[static_cast<size_t>(hueco)];
    TTexturaCache& registro = texturas[static_cast<size_t>(hueco / kHuecosTexturaSuelo)];
    registro.usados--;
    MoverALista(registro.numero, registro.usados + 1);
    registro.codigos[hueco % kHuecosTexturaSuelo] = -1;
    tablaCodigos[static_cast<size_t>(h.codigo)] = -1;
    h.codigo = -1;
    h.enUso = false;
    PonerMenosReciente(hueco);
}

int32_t CCacheSuelo::DarHueco(int32_t codigo, CTextura* origen, int32_t x, int32_t y) {
    if (!iniciada || codigo < 0 || static_cast<size_t>(codigo) >= tablaCodigos.size()) {
        return -1;
    }
    const int32_t cacheado = tablaCodigos[static_cast<size_t>(codigo)];
    if (cacheado >= 0) {
        // A hit renews ultimoUso but not cargado, so a tile drawn in every frame still reaches the
        // load age limit that Envejecer checks.
        huecos[static_cast<size_t>(cacheado)].ultimoUso = marco;
        PonerMasReciente(cacheado);
        aciertos++;
        return cacheado;
    }
    int32_t textura = DarTexturaConHueco();
    if (textura < 0) {
        // Every slot is taken: the least recently used gives way, even one of this frame.
        const int32_t viejo = menosReciente;
        // With all textures full the least recent slot is in use; the check guards LiberarHueco,
        // which needs a valid code.
        if (viejo < 0 || !huecos[static_cast<size_t>(viejo)].enUso) {
            return -1;
        }
        LiberarHueco(viejo);
        liberados++;
        textura = viejo / kHuecosTexturaSuelo;
    }
    TTexturaCache& registro = texturas[static_cast<size_t>(textura)];
    // A texture from DarTexturaConHueco, or one that has just lost a slot, has at least one -1
    // among its codes, so the search finds a position. Texture 2 with its first free position at 5
    // gives slot 2 x 16 + 5 = 37.
    const int32_t posicion = static_cast<int32_t>(
        std::find(std::begin(registro.codigos), std::end(registro.codigos), -1) -
        std::begin(registro.codigos));
    registro.codigos[posicion] = codigo;
    registro.usados++;
    MoverALista(textura, registro.usados - 1);
    const int32_t hueco = textura * kHuecosTexturaSuelo + posicion;
    tablaCodigos[static_cast<size_t>(codigo)] = hueco;
    THueco& h = huecos[static_cast<size_t>(hueco)];
    h.ultimoUso = h.cargado = marco;
    h.codigo = codigo;
    h.enUso = true;
    PonerMasReciente(hueco);
    cargados++;
    Copiar(hueco, origen, x, y);
    return hueco;
}

// The device copies the tile, its levels along, into the slot's square of its cache texture.
void CCacheSuelo::Copiar(int32_t hueco, CTextura* origen, int32_t x, int32_t y) {
    CTextura* destino = texturas[static_cast<size_t>(hueco / kHuecosTexturaSuelo)].textura;
    plat::GfxDevice* gfx = dispositivo->DarDispositivo();
    if (!gfx || !origen || !destino->TieneSuperficie() || !origen->TieneSuperficie()) {
        return;
    }
    const int32_t posicion = hueco % kHuecosTexturaSuelo;
    const int32_t lado = tamTextura / 4;
    // The low two bits of the position give the column and the next two the row. Position 6 in a
    // 256 texel texture has squares of 64 and lands at (128, 64). x and y arrive in full-size
    // texels, so with reduccion 1 a source x of 192 becomes 96 and the square 32.
    const plat::Point punto{(posicion & 3) * lado, (posicion >> 2) * lado};
    const plat::Rect rect{x >> reduccion, y >> reduccion, (x >> reduccion) + lado,
                          (y >> reduccion) + lado};
    static_cast<void>(gfx->Load(*destino->DarSuperficie(), &punto, *origen->DarSuperficie(),
                                &rect, 0));
}

void CCacheSuelo::Envejecer() {
    cargados = liberados = aciertos = 0;
    // nivel becomes the slot count of the fullest texture that is neither full nor empty. Old
    // tiles in textures below it are freed, and when drawn again they load into the fullest
    // texture with room. If there is no partly filled texture, nivel stays at 16. It is fixed
    // before the loop while usados is read live, so a texture that loses slots during the pass can
    // drop below it.
    int32_t nivel = kHuecosTexturaSuelo;
    for (int32_t n = kHuecosTexturaSuelo - 1; n >= 1; n--) {
        if (!listasLlenado[static_cast<size_t>(n)].empty()) {
            nivel = n;
            break;
        }
    }
    for (int32_t i = 0; i < kHuecosCacheSuelo && iniciada; i++) {
        const THueco& h = huecos[static_cast<size_t>(i)];
        if (!h.enUso) {
            continue;
        }
        const int32_t usados = texturas[static_cast<size_t>(i / kHuecosTexturaSuelo)].usados;
        if (marco - h.ultimoUso > kMaxSinUso ||
            (marco - h.cargado > kMaxDesdeCarga && usados < nivel)) {
            LiberarHueco(i);
            liberados++;
        }
    }
}

void CCacheSuelo::Estadisticas(CRenderContext* contexto, int32_t x, int32_t y) {
    // The frame advances even without a context, since slot ages depend on it.
    marco++;
    if (contexto) {
        ImprimirTextoDebug(contexto, x, y, 0xffff00ff,
                           "NumAciertos: %d, NumLoaded: %3d, NumUnLoaded: %3d", aciertos,
                           cargados, liberados);
    }
}

// Only the device side is released; the records and slot tables stay until Restaurar replaces
// them.
void CCacheSuelo::Liberar() {
    for (TTexturaCache& registro : texturas) {
        registro.textura->Liberar();
    }
    creador.End();
}

int32_t CCacheSuelo::Restaurar(CRenderDevice& nuevoDispositivo, plat::GfxSystem& sistema) {
    dispositivo = &nuevoDispositivo;
    directDraw = &sistema;
    // Every CTextura is deleted and made anew, so pointers obtained earlier from DarTextura are no
    // longer valid. The new textures hold no tiles, hence the emptied slots; marco, the sizes and
    // the level count carry on.
    const int resultado = CrearTexturas();
    VaciarHuecos();
    return resultado;
}
