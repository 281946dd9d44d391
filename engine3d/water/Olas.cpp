#include "engine3d/water/Olas.h"

#include "base/Fichero.h"

namespace {

template <class Tramo>
int Dividir(const TCostaOlas& costa, bool sinPreejecutar, int32_t pasos,
            std::vector<std::unique_ptr<CTramoOlas>>* tramos) {
    for (const TPiezaCosta& pieza : DividirCosta(costa)) {
        auto tramo = std::make_unique<Tramo>();
        if (tramo->Init(pieza.inicio, pieza.rotura, costa.textura, sinPreejecutar, pasos) != 0) return 1;
        tramos->push_back(std::move(tramo));
    }
    return 0;
}

}  // namespace

int COlas::Cargar(const char* nombre, int32_t pasosPorSegundo) {
    End();
    std::vector<uint8_t> datos;
    const int leido = LeerConFichero(nombre, [&](CFichero* fichero) {
        const int64_t tamano = fichero->DarTamano();
        if (tamano < 0) return 1;
        datos.resize(static_cast<size_t>(tamano));
        return fichero->Leer(datos.data(), 1, datos.size()) == datos.size() ? 0 : 1;
    });
    TFicheroOlas fichero;
    if (leido != 0 || LeerFicheroOlas(datos.data(), datos.size(), &fichero) != 0) return 1;
    return Construir(fichero, false, pasosPorSegundo);
}

int COlas::CargarDeMemoria(const uint8_t* datos, size_t tamano, int32_t pasosPorSegundo) {
    End();
    TFicheroOlas fichero;
    if (LeerFicheroOlas(datos, tamano, &fichero) != 0) return 1;
    return Construir(fichero, true, pasosPorSegundo);
}

int COlas::Construir(const TFicheroOlas& fichero, bool sinPreejecutar, int32_t pasos) {
    for (const TCostaOlas& costa : fichero.olas) {
        if (Dividir<CTramoOlas>(costa, sinPreejecutar, pasos, &olas) != 0) return End(), 1;
    }
    espumas.resize(fichero.espumas.size());
    for (size_t i = 0; i < espumas.size(); i++) {
        if (espumas[i].Init(fichero.espumas[i].puntos, fichero.espumas[i].textura) != 0) return End(), 1;
    }
    for (const TCostaOlas& costa : fichero.ondas) {
        if (Dividir<CTramoOndas>(costa, sinPreejecutar, pasos, &ondas) != 0) return End(), 1;
    }
    texturas = fichero.texturas;
    bloqueTexturas = fichero.bloqueTexturas;
    cargado = true;
    return 0;
}

void COlas::End() {
    cargado = false;
    olas.clear();
    espumas.clear();
    ondas.clear();
    texturas.clear();
    bloqueTexturas.clear();
}

void COlas::Actualizar() {
    for (auto& tramo : olas) tramo->Actualizar();
    for (auto& tramo : ondas) tramo->Actualizar();
    for (CLineaEspuma& espuma : espumas) espuma.Actualizar();
}

const TTexturaOlas* COlas::DarTextura(int32_t indice) const {
    if (indice < 0 || indice >= static_cast<int32_t>(texturas.size())) return nullptr;
    return &texturas[static_cast<size_t>(indice)];
}
