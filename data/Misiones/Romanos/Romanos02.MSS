// El asedio de Alesia: Cesar cerca la ciudad de Vercingetorix y la toma al asalto mientras el
// ejercito de socorro galo ataca sus lineas desde el bosque.
{
	*NOMBRE_MISION LTEXT_MISION_ROMANOS_02
	*DESCRIPCION LTEXT_DESC_MISION_ROMANOS_02

	// El mapa de 64 x 64 casillas: Alesia en el centro, amurallada, con su puerta al oeste,
	// donde acampan las legiones; el bosque del socorro al noreste y una colina al noroeste.
	// Los ficheros del escenario los escriben los generadores de tools/.
	*ESCENARIO
	{
		*VISUAL "Mapas\Romanos02\Romanos02.ter"
		*MINIMAPA "Mapas\Romanos02\Romanos02_minimapa.tga"
		*LOGICO "Mapas\Romanos02\Romanos02.log"
		*OBJETOS "Mapas\Romanos02\Romanos02.mob"
		*PRADERAS "Mapas\Romanos02\Romanos02.PRA"
		*MURALLAS "Mapas\Romanos02\Romanos02.mur"
		*ESQUIVABLES "Mapas\Romanos02\Romanos02.esq"
		*DATOS_IA "Mapas\Romanos02\Romanos02.ia"
		*SCRIPT "Misiones\Romanos\Romanos02.scr"
		*CONFIG_TERRENO TEMPLADO
	}

	*MUSICA { *TIPO "MROM" }
	*MUSICA_BATALLA { *TIPO "MBAT" }

	// El humo de la choza de Alesia y las hogueras del campamento romano.
	*SISTEMAS_PARTICULAS
	{
		*GENERADOR 47 0 37 HUMO_CHIMENEA 1.0
		*GENERADOR 8 0 30 FUEGO 1.0
	}

	// Zonas que lee el script: la plaza de Alesia (la victoria), las lineas romanas ante la
	// puerta, que el socorro ataca, y el campamento, que solo guia a la camara.
	*ZONA_LOGICA
	{
		*TIPO POLIGONAL
		*DATA
		{
			*POSICION 35 23
			*POSICION 51 23
			*POSICION 51 41
			*POSICION 35 41
			*NOMBRE "Alesia"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 24 32
			*RADIO 7
			*NOMBRE "Lineas"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 9 32
			*RADIO 6
			*NOMBRE "Campamento"
			*ZONA_GUIA
		}
	}

	// El camino del socorro: del bosque del noreste, rodeando la muralla norte, hasta las lineas
	// romanas ante la puerta.
	*BANCO_RUTAS
	{
		*RUTA
		{
			*NOMBRE "RutaSocorro"
			*ID 0x1
			*TIPO NORMAL
			*ESCALAS
			{
				*NODO_GOTO { *ID 0 *POSICION 52 50 }
				*NODO_GOTO { *ID 1 *POSICION 40 47 }
				*NODO_GOTO { *ID 2 *POSICION 28 42 }
				*NODO_GOTO { *ID 3 *POSICION 24 33 }
			}
		}
	}

	// El jugador: el centurion, dos cohortes, los arqueros y las maquinas de asedio: la torre
	// de asalto, la catapulta, el ariete y una escala, cada una con su dotacion.
	*CIVILIZACION
	{
		*NOMBRE "Romanos"
		*HUMANA
		*RAZA Romanos
		*COLOR 0
		*CAMARA 14 32
		*MAX_CENTURIONES 1
		*PUNTOS_HONOR_INICIAL 100
		*TROPA
		{
			*TIPO CENTURION_ROMANO
			*NOMBRE "Centurion"
			*NOMBRE_UNIDAD "Labieno"
			*POSICION 10 0 32
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION CENTURION_ROMANO_DEFAULT
			*EXPERIENCIA_INICIAL 50
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "PrimeraCohorte"
			*POSICION 18 0 28
			*ORIENTACION 1.57
			*UNIDADES 12
			*FORMACION LEGIONARIO_LINEA
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "SegundaCohorte"
			*POSICION 18 0 36
			*ORIENTACION 1.57
			*UNIDADES 12
			*FORMACION LEGIONARIO_LINEA
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "Sagitarios"
			*POSICION 14 0 32
			*ORIENTACION 1.57
			*UNIDADES 10
			*FORMACION SAGITARIO_DISPERSA
		}
		// La torre de asalto, frente al tramo sur de la muralla oeste: se arrima al muro y su
		// dotacion sube por ella al adarve.
		*TROPA
		{
			*TIPO TORRE_ASALTO_ROMANA
			*NOMBRE "TorreAsalto"
			*POSICION 26 0 26.5
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION DOTACION_TORRE
		}
		// La catapulta, con su dotacion, bate la puerta desde fuera del alcance de los arcos.
		*TROPA
		{
			*TIPO CATAPULTA_ROMANA
			*NOMBRE "Catapulta"
			*POSICION 20 0 32
			*ORIENTACION 1.57
			*UNIDADES 6
			*FORMACION DOTACION_CATAPULTA
		}
		*TROPA
		{
			*TIPO ARIETE
			*NOMBRE "Ariete"
			*POSICION 24 0 32
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION DOTACION_ARIETE
		}
		*TROPA
		{
			*TIPO ESCALA_ROMANA
			*NOMBRE "Escala"
			*POSICION 40.5 0 17
			*ORIENTACION 0.0
			*UNIDADES 1
			*FORMACION DOTACION_ESCALA
		}
	}

	// Los galos: Vercingetorix en la plaza, la guardia de la puerta, los arqueros de las
	// murallas (el 1 de cada punto los pone sobre el adarve), la guarnicion y el socorro del bosque.
	*CIVILIZACION
	{
		*NOMBRE "Galos"
		*RAZA Barbaros
		*COLOR 1
		*CAMARA 44 32
		*TROPA
		{
			*TIPO JEFE_GALO
			*NOMBRE "Vercingetorix"
			*POSICION 45 0 32
			*ORIENTACION 3.14
			*UNIDADES 1
			*FORMACION JEFE_GALO_DEFAULT
			*PROPIEDADES "GRUPO Guarnicion"
		}
		*TROPA
		{
			*TIPO HACHERO_GERMANO
			*NOMBRE "GuardiaPuerta"
			*POSICION 38 0 32
			*ORIENTACION 3.14
			*UNIDADES 8
			*FORMACION HACHERO_GERMANO_DEFAULT
			*PROPIEDADES "GRUPO Guarnicion"
		}
		*TROPA
		{
			*TIPO ARQUERO_BARBARO
			*NOMBRE "ArquerosMuralla"
			*POSICION 40 0 26
			*ORIENTACION 3.14
			*UNIDADES 10
			*FORMACION ARQUERO_BARBARO_DEFAULT
			*ORDEN_PATRULLAR
			{
				*POSICION 34.5 0 24 1
				*POSICION 34.5 0 39 1
			}
			*PROPIEDADES "GRUPO Guarnicion"
		}
		// Los arqueros de la torre junto a la puerta: suben a ella al empezar y tiran desde lo alto
		// sobre quien se acerque a la puerta.
		*TROPA
		{
			*TIPO ARQUERO_BARBARO
			*NOMBRE "ArquerosTorre"
			*POSICION 38 0 28
			*ORIENTACION 3.14
			*UNIDADES 6
			*FORMACION ARQUERO_BARBARO_DEFAULT
			*ORDEN_METER_ESTRUCTURA "TorreAlesia"
		}
		*TROPA
		{
			*TIPO GUERRERO_GALO
			*NOMBRE "Socorro"
			*POSICION 54 0 50
			*ORIENTACION 3.9
			*UNIDADES 10
			*FORMACION GUERRERO_GALO_DISPERSA
			*PROPIEDADES "GRUPO Socorro"
		}
	}

	*ESTRUCTURA
	{
		*DEFINICION PUERTA_FORTALEZA
		*NOMBRE "PuertaAlesia"
		// Girada hacia fuera, su rejilla cae en las casillas 31 y 32.
		*POSICION 34.5 0 31.99
		*ORIENTACION 3.14159
	}
	*ESTRUCTURA
	{
		*DEFINICION TEJADO_PUERTA
		*NOMBRE "TejadoPuerta"
		*POSICION 34.5 0 32.0
		*ORIENTACION 3.14159
	}
	// La torre de defensa tras la muralla, al norte de la puerta: la guarnecen arqueros galos.
	*ESTRUCTURA
	{
		*DEFINICION TORRE_DEFENSA
		*NOMBRE "TorreAlesia"
		*POSICION 37 0 28
		*ORIENTACION 3.14159
		*CIVILIZACION_ESTR "Galos"
	}
	// El barracon de la plaza: la defensa de la fortaleza entrena en el nuevos defensores.
	*ESTRUCTURA
	{
		*DEFINICION BARRACON
		*NOMBRE "BarraconAlesia"
		*POSICION 47.5 0 27.5
		*CIVILIZACION_ESTR "Galos"
		*GENERADOR BARRACON
		*HABITANTES 40
		*MAX_HABITANTES 80
		*VEL_REGENERACION 4
	}

	*CRITTER { *TIPO CIERVO *POSICION 10 0 52 *ORIENTACION 0.5 }
	*CRITTER { *TIPO CIERVO *POSICION 14 0 55 *ORIENTACION 1.2 }

	*PUNTOS_CAMARA
	{
		*POS "Alesia" 28 24 26 43 0 32
	}

	// Facil: una tercera cohorte guarda el campamento.
	*VARIANTE
	{
		*DIFICULTAD 0
		*CIVILIZACION
		{
			*NOMBRE "Romanos"
			*TROPA
			{
				*TIPO LEGIONARIO
				*NOMBRE "TerceraCohorte"
				*POSICION 8 0 28
				*ORIENTACION 1.57
				*UNIDADES 12
				*FORMACION LEGIONARIO_DEFAULT
			}
		}
	}

	// Dificil: jinetes germanos acompanyan al socorro.
	*VARIANTE
	{
		*DIFICULTAD 2
		*CIVILIZACION
		{
			*NOMBRE "Galos"
			*TROPA
			{
				*TIPO JINETE_GERMANO
				*NOMBRE "JinetesSocorro"
				*POSICION 57 0 53
				*ORIENTACION 3.9
				*UNIDADES 8
				*FORMACION JINETE_GERMANO_CUNYA
				*PROPIEDADES "GRUPO Socorro"
			}
		}
	}
}
