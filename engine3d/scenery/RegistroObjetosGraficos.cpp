/*
 * Hands out graphic objects by handle and takes them back, keeping slots in a vector that never
 * shrinks and reusing freed ones. Crear fills a slot, raises its generation and appends the object
 * to one of two drawing lists; Dar and Destruir both go through Buscar, which checks the handle
 * against its slot. The slot owns the object while the lists hold plain pointers, so slot and list
 * must change together.
 */
#include "engine3d/scenery/RegistroObjetosGraficos.h"

#include "engine3d/models/ObjetoGrafico.h"

namespace {

// A handle: the generation in bits 20-30 (1 to 2047, so never 0 and the sign bit never set, so
// never -1), the slot below.
constexpr int kBitsHueco = 20;
constexpr uint32_t kMascaraHueco = (1u << kBitsHueco) - 1;
constexpr uint32_t kMaxHuecos = 1u << kBitsHueco;
constexpr uint32_t kMaxGeneracion = 0x7FF;

// After 2047 comes 1, because generation 0 marks a slot that was never filled.
uint32_t SiguienteGeneracion(uint32_t generacion) {
    return generacion >= kMaxGeneracion ? 1 : generacion + 1;
}

}  // namespace

CRegistroObjetosGraficos::CRegistroObjetosGraficos() = default;

CRegistroObjetosGraficos::~CRegistroObjetosGraficos() { Vaciar(); }

int32_t CRegistroObjetosGraficos::ReservarHueco() {
    if (!huecosLibres.empty()) {
        const int32_t hueco = huecosLibres.back();
        huecosLibres.pop_back();
        return hueco;
    }
    if (huecos.size() >= kMaxHuecos) {
        return -1;
    }
    huecos.emplace_back();
    return int32_t(huecos.size() - 1);
}

int32_t CRegistroObjetosGraficos::Crear(CModelo* modelo, CPoolMemoria* arena, int32_t tipo,
                                        int32_t* id) {
    const int32_t indice = ReservarHueco();
    if (indice < 0) {
        return 1;
    }
    THueco& hueco = huecos[size_t(indice)];
    hueco.objeto = std::make_unique<CObjetoGrafico>();
    (void)hueco.objeto->Init(modelo, arena);
    hueco.generacion = SiguienteGeneracion(hueco.generacion);
    hueco.fijo = tipo == kObjetoGraficoFijo;
    std::list<CObjetoGrafico*>& lista = hueco.fijo ? fijos : dinamicos;
    // The iterator lets Destruir unlink the object without a search; it stays valid while other
    // entries come and go. With generation 3 and slot 5 the handle below is 3 * 2^20 + 5 =
    // 3145733.
    hueco.enLista = lista.insert(lista.end(), hueco.objeto.get());
    *id = int32_t((hueco.generacion << kBitsHueco) | uint32_t(indice));
    return 0;
}

int32_t CRegistroObjetosGraficos::Buscar(int32_t id) const {
    const uint32_t valor = uint32_t(id);
    const uint32_t indice = valor & kMascaraHueco;
    if (indice >= huecos.size()) {
        return -1;
    }
    const THueco& hueco = huecos[indice];
    // An emptied slot keeps its generation, so the object is tested too. Handles 0 and -1 would
    // need generations 0 and 4095, which no filled slot has.
    const bool vivo = hueco.objeto && hueco.generacion == (valor >> kBitsHueco);
    return vivo ? int32_t(indice) : -1;
}

CObjetoGrafico* CRegistroObjetosGraficos::Dar(int32_t id) const {
    const int32_t indice = Buscar(id);
    return indice < 0 ? nullptr : huecos[size_t(indice)].objeto.get();
}

int32_t CRegistroObjetosGraficos::Destruir(int32_t id) {
    const int32_t indice = Buscar(id);
    if (indice < 0) {
        return 0;
    }
    THueco& hueco = huecos[size_t(indice)];
    std::list<CObjetoGrafico*>& lista = hueco.fijo ? fijos : dinamicos;
    lista.erase(hueco.enLista);
    // Its destructor takes it out of its grid cells and ends its model instance.
    hueco.objeto.reset();
    huecosLibres.push_back(indice);
    return int32_t(lista.size());
}

void CRegistroObjetosGraficos::Vaciar() {
    dinamicos.clear();
    fijos.clear();
    // The slots keep their generations, so a handle from before stays stale afterwards.
    huecosLibres.clear();
    // Walking down leaves slot 0 at the back of the free list, so the lowest slots are handed out
    // first.
    for (size_t i = huecos.size(); i-- > 0;) {
        huecos[i].objeto.reset();
        huecosLibres.push_back(int32_t(i));
    }
}
