/*
 * Holds a map's shore: loads a wave file into coasts, foam lines and textures, then passes the
 * tick and frame calls on to them. Both loaders empty the old shore first and meet in Construir,
 * which gives the pieces this object as their owner, the one that sets textures by index. The
 * pixels stay in memory beside the device textures, so Restaurar can build those again after a
 * device loss. Init has to come before a load, because it empties whatever is there.
 */
#include "engine3d/water/Olas.h"

#include "base/FicheroEntero.h"
#include "render/device/DisplayDevice.h"
#include "render/device/Textura.h"
#include "render/textures/CreadorTexturas.h"

namespace {

// Cuts one coast into pieces and appends a stretch of type Tramo for each. On a failure the
// stretches already appended stay in the list, and Construir clears them.
template <class Tramo>
int Dividir(COlas* propietario, const TCostaOlas& costa, bool sinPreejecutar, int32_t pasos,
            std::vector<std::unique_ptr<CTramoOlas>>* tramos) {
    for (const TPiezaCosta& pieza : DividirCosta(costa)) {
        auto tramo = std::make_unique<Tramo>();
        if (tramo->Init(propietario, pieza.inicio, pieza.rotura, costa.textura, sinPreejecutar,
                        pasos) != 0) {
            return 1;
        }
        tramos->push_back(std::move(tramo));
    }
    return 0;
}

}  // namespace

COlas::COlas() = default;

COlas::~COlas() { End(); }

int COlas::Init(CDisplayDevice* display) {
    End();
    estado = {nullptr, nullptr, kEstadoPantalla};
    renderDevice = display ? display->DarRenderDevice() : nullptr;
    directDraw = display ? display->DarDirectDraw() : nullptr;
    // Having no render device counts as success: the shore still loads and steps, and
    // CrearTexturas makes nothing.
    if (!renderDevice) return 0;
    const int resultado = renderDevice->RegistrarRecurso(this);
    registrado = resultado == 0;
    return resultado;
}

int COlas::Cargar(const char* nombre, int32_t pasosPorSegundo) {
    Vaciar();
    std::vector<uint8_t> datos;
    const int leido = LeerFicheroEntero(nombre, &datos);
    TFicheroOlas fichero;
    if (leido != 0 || LeerFicheroOlas(datos.data(), datos.size(), &fichero) != 0) return 1;
    return Construir(fichero, false, pasosPorSegundo);
}

int COlas::CargarDeMemoria(const uint8_t* datos, size_t tamano, int32_t pasosPorSegundo) {
    Vaciar();
    TFicheroOlas fichero;
    if (LeerFicheroOlas(datos, tamano, &fichero) != 0) return 1;
    return Construir(fichero, true, pasosPorSegundo);
}

int COlas::Construir(const TFicheroOlas& fichero, bool sinPreejecutar, int32_t pasos) {
    // Any step that fails empties the whole shore, so a caller is not left with part of one;
    // cargado turns true as the last step.
    for (const TCostaOlas& costa : fichero.olas) {
        if (Dividir<CTramoOlas>(this, costa, sinPreejecutar, pasos, &olas) != 0) return Vaciar(), 1;
    }
    espumas.resize(fichero.espumas.size());
    for (size_t i = 0; i < espumas.size(); i++) {
        if (espumas[i].Init(this, fichero.espumas[i].puntos, fichero.espumas[i].textura) != 0) {
            return Vaciar(), 1;
        }
    }
    for (const TCostaOlas& costa : fichero.ondas) {
        if (Dividir<CTramoOndas>(this, costa, sinPreejecutar, pasos, &ondas) != 0) return Vaciar(), 1;
    }
    // Copied because fichero ends with the load, while Restaurar needs the pixels later.
    texturas = fichero.texturas;
    if (CrearTexturas() != 0) return Vaciar(), 1;
    cargado = true;
    return 0;
}

int COlas::CrearTexturas() {
    texturasDispositivo.clear();
    if (!renderDevice || !renderDevice->DarDispositivo()) return 0;
    CCreadorTexturas creador;
    if (creador.Init(renderDevice, directDraw) != 0) return 1;
    for (const TTexturaOlas& fuente : texturas) {
        auto textura = std::make_unique<CTextura>();
        const auto ancho = static_cast<uint32_t>(fuente.ancho);
        const auto alto = static_cast<uint32_t>(fuente.alto);
        // One failure ends the whole build instead of skipping the texture: the device list shares
        // its indices with texturas, and a gap would shift the later ones. Both callers clear what
        // was made so far.
        if (creador.CrearTextura(ancho, alto, true, true, false, textura.get(), 0, 1) != 0 ||
            creador.CargarPixeles(ancho, alto, 32, fuente.pixels.data(), textura.get()) != 0) {
            return 1;
        }
        texturasDispositivo.push_back(std::move(textura));
    }
    return 0;
}

void COlas::Vaciar() {
    cargado = false;
    olas.clear();
    espumas.clear();
    ondas.clear();
    texturas.clear();
    texturasDispositivo.clear();
    // The render state holds a bare pointer to one of the textures just freed, so it is dropped
    // with them.
    estado.textura0 = nullptr;
}

void COlas::End() {
    Vaciar();
    // Unregistering needs the device pointer, so that is cleared afterwards. registrado keeps a
    // second End, such as the destructor's, from unregistering again.
    if (registrado && renderDevice) (void)renderDevice->QuitarRecurso(this);
    registrado = false;
    renderDevice = nullptr;
    directDraw = nullptr;
}

void COlas::Actualizar() {
    for (auto& tramo : olas) tramo->Actualizar();
    for (auto& tramo : ondas) tramo->Actualizar();
    for (CLineaEspuma& espuma : espumas) espuma.Actualizar();
}

void COlas::Interpolar(float f) {
    for (auto& tramo : olas) tramo->Interpolar(f);
    for (auto& tramo : ondas) tramo->Interpolar(f);
    for (CLineaEspuma& espuma : espumas) espuma.Interpolar(f);
}

void COlas::CalcularVisibles(const TLuzTerreno& luz, CRenderContext* contexto) {
    ProbarVista(PruebaVistaContexto(contexto), &luz);
}

void COlas::ProbarVista(const TPruebaVista& enVista, const TLuzTerreno* luz) {
    for (auto& tramo : olas) tramo->ProbarVista(enVista, luz);
    for (auto& tramo : ondas) tramo->ProbarVista(enVista, luz);
    for (CLineaEspuma& espuma : espumas) espuma.ProbarVista(enVista, luz);
}

void COlas::Dibujar(CRenderContext* contexto) const {
    for (const auto& tramo : olas) tramo->Dibujar(contexto);
    for (const auto& tramo : ondas) tramo->Dibujar(contexto);
    for (const CLineaEspuma& espuma : espumas) espuma.Dibujar(contexto);
}

void COlas::DibujarDepuracion(CRenderContext* contexto) const {
    for (const auto& tramo : olas) tramo->DibujarDepuracion(contexto);
    for (const auto& tramo : ondas) tramo->DibujarDepuracion(contexto);
    for (const CLineaEspuma& espuma : espumas) espuma.DibujarDepuracion(contexto);
}

void COlas::PonerTextura(int32_t indice, CRenderDevice* dispositivo) {
    estado.textura0 = DarTexturaDispositivo(indice);
    estado.flags = kEstadoPantalla;
    if (dispositivo) dispositivo->PonerEstado(estado);
}

void COlas::Liberar() {
    // The texture objects stay in the list with their surfaces released; Restaurar replaces them
    // from the kept pixels.
    for (auto& textura : texturasDispositivo) textura->Liberar();
}

int32_t COlas::Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) {
    renderDevice = &dispositivo;
    directDraw = &sistema;
    // A texture that cannot be made again leaves its strips untextured; the shore stays.
    if (CrearTexturas() != 0) texturasDispositivo.clear();
    return 0;
}

const TTexturaOlas* COlas::DarTextura(int32_t indice) const {
    if (indice < 0 || indice >= static_cast<int32_t>(texturas.size())) return nullptr;
    return &texturas[static_cast<size_t>(indice)];
}

CTextura* COlas::DarTexturaDispositivo(int32_t indice) const {
    // Checked against its own list, which is empty without a device even when texturas is not.
    if (indice < 0 || indice >= static_cast<int32_t>(texturasDispositivo.size())) return nullptr;
    return texturasDispositivo[static_cast<size_t>(indice)].get();
}
