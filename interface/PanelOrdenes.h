#pragma once
// The builders of the orders panel's pages, the panel's sync test and its highlights. They read
// the interface's selection and fill its orders panel as the interface's friend, so the
// interface's class keeps only the operations others call.
#include <cstdint>
#include <vector>

#include "base/VectorDinamico.h"

class CCivilizacion;
class CInterfazJuego;
class CPantallaOrdenes;
class CTropa;
struct TDefUnidad;

// The icon sheets of the order buttons, the interface screen's first six styles.
enum : int32_t {
    HOJA_ORDENES_BASICAS = 0,
    HOJA_ENTRENAR_ROMANOS = 1,
    HOJA_ENTRENAR_GALOS = 2,
    HOJA_ENTRENAR_EGIPCIOS = 3,
    HOJA_HABILIDADES = 4,
    HOJA_CONTROL_SECUENCIAS = 5,
};

// The codes of the order buttons.
enum : int32_t {
    BOTON_ATACAR = 0,
    BOTON_ANDAR = 1,
    BOTON_PATRULLAR = 2,
    BOTON_FORMACION = 3,
    BOTON_UNIR = 6,
    BOTON_DISTRIBUIR = 7,
    BOTON_DIVIDIR = 8,
    BOTON_ORIENTAR = 9,
    BOTON_DESMANTELAR = 10,
    BOTON_PROTEGER = 12,
    BOTON_SACAR_TROPAS = 13,
    BOTON_MARCAR_SALIDA = 14,
    BOTON_ABRIR_PUENTE = 15,
    BOTON_MANTENER_POSICION = 17,
    BOTON_REPARAR = 18,
    BOTON_DEGRADAR = 19,
    BOTON_ABORTAR_DEGRADAR = 20,
    BOTON_ABORTAR_UPGRADE = 21,
    BOTON_ENTRENAR = 22,
    BOTON_SACAR_CENTURION = 23,
    BOTON_RALLY_POINT = 24,
    BOTON_OPCION_PUEBLO = 25,
    BOTON_CONSTRUIR = 26,
    BOTON_ABORTAR_CONSTRUCCION = 27,
    BOTON_HABILIDAD = 28,
    BOTON_CANCELAR_HABILIDAD = 29,
    BOTON_CANCELAR_ESPECIALES = 30,
    BOTON_RELLENAR_ESPECIAL = 31,
    BOTON_SACAR_ESPECIAL = 32,
    BOTON_SACAR_ESPECIAL_ID = 33,
    BOTON_REGRESAR_FAMILIAR = 34,
    BOTON_ACTITUD_DEFENSIVA = 35,
    BOTON_ACTITUD_OFENSIVA = 36,
    BOTON_SIGUIENTE_VISTA = 37,
    BOTON_CAMBIAR_VISION = 38,
    BOTON_CONTROL_REPRODUCCION = 39,  // to 42: the replay's controls 0 to 3
    BOTON_ULTIMO_CONTROL_REPRODUCCION = 42,
    BOTON_UPGRADE = 43,
    BOTON_ENCOLAR_ENTRENAMIENTO = 44,
    BOTON_EXPLORAR = 45,
};

// The panel's pages; page 3 confirms "Degradar".
constexpr int32_t kPaginaConfirmarDegradar = 3;

struct TBotonOrdenPedido;

struct TPanelOrdenes {
    // A button of the sheet at the icon cell with the tooltip of the text key (null: none),
    // placed from the left.
    static TBotonOrdenPedido Pedido(int32_t codigo, int32_t fila, int32_t celdaX, int32_t celdaY,
                                    int32_t hoja, const char* nombre, const char* clave);
    // The troop's action may not be interrupted.
    static bool Ocupada(const CTropa& tropa);
    // Whether the local civilization forbids the order code to the type (null: any).
    static bool Restringido(const CInterfazJuego& ij, int32_t codigo, const TDefUnidad* tipo);

    static void PanelOrdenesEstructura(CInterfazJuego& ij, CPantallaOrdenes& panel, int32_t id);
    static void PanelOrdenesBasicas(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                    const std::vector<CTropa*>& tropas);
    static void PanelSacarTropas(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                 const std::vector<CTropa*>& tropas);
    // With enZonaInfo the buttons go to the info zone instead.
    static void PanelFormaciones(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                 const std::vector<CTropa*>& tropas, bool enZonaInfo);
    static void PanelHabilidades(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                 const std::vector<CTropa*>& tropas, bool enZonaInfo);
    static void PanelConstruccion(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                  const std::vector<CTropa*>& tropas);
    static void PanelEntrenamiento(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                   const CCivilizacion* civilizacion,
                                   const CVectorDinamico<TDefUnidad*>& lista, int32_t codigo);

    // Whether the orders panel no longer matches the selection's troops and abilities.
    static bool Desfasado(const CInterfazJuego& ij);
    // Back to page 0 when the selection changed to one that shares no entity and no troop type
    // with the one before.
    static void VolverAPagina0SiNueva(CInterfazJuego& ij);
    // Whether a running transformation of the troops no longer matches page 0's "Degradar" and
    // "Upgrade".
    static bool TransformacionDesfasada(const CInterfazJuego& ij,
                                        const std::vector<CTropa*>& tropas);
    // The page's buttons of what the selected troops are doing now, shown pushed.
    static void Resaltar(CInterfazJuego& ij);
    // A button of the info zone, as the orders panel would have made it.
    static void AnyadirBotonZonaInfo(CInterfazJuego& ij, const TBotonOrdenPedido& pedido);
};
