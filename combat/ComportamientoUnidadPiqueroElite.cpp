#include "combat/ComportamientoUnidadPiqueroElite.h"

void CComportamientoUnidadPiqueroElite::RecibirDanyo(int32_t cantidad, int32_t tipologia,
                                                     int32_t idTropaAtacante) {
    CComportamientoUnidadPiquero::RecibirDanyo(cantidad, tipologia, idTropaAtacante);
}
