#pragma once
// A cell A* limited to a window of the map, run at once or one expansion at a time. An early
// search kept beside the game's planners; nothing in the game calls it.
#include <cstdint>

#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/PoolMemoria.h"
#include "base/Vector2D.h"
#include "map/BuscadorCasillas.h"
#include "map/MapaLogico.h"

// One node, carved from the search's pool.
struct TNodoVentana {
    TCasilla padreCasilla;
    TCasilla casilla;
    const TCasillaLogica* celda = nullptr;
    TNodoVentana* padre = nullptr;
    int32_t coste = 0;
    int32_t estimacion = 0;
    int32_t total = 0;
};

// What a search step reports.
enum TEstadoVentana {
    VENTANA_BUSCANDO = 0,
    VENTANA_ENCONTRADO = 1,
    VENTANA_FALLIDO = 2,
};

struct TEstadisticasVentana {
    int32_t cerrados = 0;
    int32_t abiertos = 0;
};

class CBuscadorCasillasVentana {
public:
    CBuscadorCasillasVentana() = default;
    ~CBuscadorCasillasVentana() { End(); }
    CBuscadorCasillasVentana(const CBuscadorCasillasVentana&) = delete;
    CBuscadorCasillasVentana& operator=(const CBuscadorCasillasVentana&) = delete;

    // Binds the map; the window is the whole map.
    void Init(const CMapaLogico* mapa);
    void End();
    // The cells the search may enter: columns [x0, x0 + ancho), rows [z0, z0 + alto).
    void PonerVentana(int x0, int z0, int ancho, int alto);
    // One-shot search: true with the way (exact start, turning cells' centres, exact goal) in
    // the list when the goal was reached within the node limit and the cost limit (in cells; -1
    // for none). The statistics (may be null) get the closed and open counts.
    bool BuscarCamino(const TVector2D& inicio, const TVector2D& meta, CListaPuntos* salida,
                      uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t palabra,
                      int limiteNodos, int limiteCoste, TEstadisticasVentana* estadisticas);
    // A stepwise search: Empezar prepares it (and ends it at once when the straight line is
    // free or the goal is closed), Paso runs one expansion; the way goes to the list on success.
    TEstadoVentana Empezar(const TVector2D& inicio, const TVector2D& meta, CListaPuntos* salida,
                           uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t palabra,
                           int limiteNodos, int limiteCoste);
    TEstadoVentana Paso();
    const TEstadisticasVentana& DarEstadisticas() const { return estadisticasBusqueda; }

private:
    bool EnVentana(const TCasilla& c) const;
    bool Cerrada(const TCasilla& c) const;
    bool Pisable(const TCasilla& c) const;
    bool PuedePasar(const TCasilla& desde, const TCasilla& hacia) const;
    TNodoVentana* CrearNodo(TNodoVentana* padre, const TCasilla& casilla, int32_t paso);
    void InsertarAbierto(TNodoVentana* nodo);
    bool PasaDeLargo(const TNodoVentana* nuevo, const TNodoVentana* abierto) const;
    TEstadoVentana Terminar(TEstadoVentana estado);
    void Reconstruir(const TNodoVentana* ultimo);
    void Vaciar();

    bool inicializado = false;
    const CMapaLogico* mapa = nullptr;
    CMatriz2D<uint8_t> cerradas;  // rows of the window, by z
    TCasilla casillaInicio;
    TCasilla casillaMeta;
    TVector2D puntoInicio;
    TVector2D puntoMeta;
    TClaseMovimiento clase;
    uint32_t palabraInicio = 0;
    CListaPuntos* salida = nullptr;
    CPoolMemoria pool;
    CLista<TNodoVentana*> abiertos;
    CLista<TNodoVentana*> cerrados;
    TEstadisticasVentana estadisticasBusqueda;
    int32_t limiteNodos = 0;
    int32_t limiteCoste = -1;
    int32_t ventanaX0 = 0;
    int32_t ventanaZ0 = 0;
    int32_t ventanaAncho = 0;
    int32_t ventanaAlto = 0;
};
