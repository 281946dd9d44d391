// La rebelion de Boudica: los icenos se alzan contra Roma. Boudica reune a los trinovantes
// escondidos en el bosque, toma y quema Camulodunum y derrota a la legion que acude en su ayuda,
// mientras las columnas romanas asaltan su castro y los carros de suministros bajan de la aldea
// trinovante a la ciudad.
{
	*NOMBRE_MISION LTEXT_MISION_BARBAROS_02
	*DESCRIPCION LTEXT_DESC_MISION_BARBAROS_02

	// El mapa de 64 x 64 casillas: el castro iceno en el borde este, con su puerta al oeste;
	// Camulodunum al suroeste; la aldea trinovante al norte, de donde baja el camino de los carros;
	// el bosque al noroeste y una colina al sureste. Los ficheros del escenario los escriben los
	// generadores de tools/.
	*ESCENARIO
	{
		*VISUAL "Mapas\Barbaros02\Barbaros02.ter"
		*MINIMAPA "Mapas\Barbaros02\Barbaros02_minimapa.tga"
		*LOGICO "Mapas\Barbaros02\Barbaros02.log"
		*OBJETOS "Mapas\Barbaros02\Barbaros02.mob"
		*PRADERAS "Mapas\Barbaros02\Barbaros02.PRA"
		*MURALLAS "Mapas\Barbaros02\Barbaros02.mur"
		*ESQUIVABLES "Mapas\Barbaros02\Barbaros02.esq"
		*DATOS_IA "Mapas\Barbaros02\Barbaros02.ia"
		*SCRIPT "Misiones\Barbaros\Barbaros02.scr"
		*CONFIG_TERRENO TEMPLADO
	}

	*MUSICA { *TIPO "MROM" }
	*MUSICA_BATALLA { *TIPO "MBAT" }

	// El humo de la choza del castro y el de las casas de Camulodunum.
	*SISTEMAS_PARTICULAS
	{
		*GENERADOR 58 0 50 HUMO_CHIMENEA 1.0
		*GENERADOR 9 0 14 HUMO_CHIMENEA 1.0
	}

	// Zonas que lee el script: el patio del castro (quien lo pise, lo ha tomado) y Camulodunum.
	*ZONA_LOGICA
	{
		*TIPO POLIGONAL
		*DATA
		{
			*POSICION 54 41
			*POSICION 62 41
			*POSICION 62 53
			*POSICION 54 53
			*NOMBRE "Castro"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 12 17
			*RADIO 7
			*NOMBRE "Camulodunum"
		}
	}

	// El camino de los suministros, de la aldea trinovante a Camulodunum, y la ronda de la
	// ciudad, que patrulla uno de sus puestos.
	*BANCO_RUTAS
	{
		*RUTA
		{
			*NOMBRE "RutaSuministros"
			*ID 0x1
			*TIPO NORMAL
			*ESCALAS
			{
				*NODO_GOTO { *ID 0 *POSICION 30 54 }
				*NODO_GOTO { *ID 1 *POSICION 28 46 }
				*NODO_GOTO { *ID 2 *POSICION 24 37 }
				*NODO_GOTO { *ID 3 *POSICION 19 28 }
				*NODO_GOTO { *ID 4 *POSICION 15 21 }
			}
		}
		*RUTA
		{
			*NOMBRE "RutaRonda"
			*ID 0x2
			*TIPO NORMAL
			*ESCALAS
			{
				*NODO_GOTO { *ID 0 *POSICION 21 11 }
				*NODO_GOTO { *ID 1 *POSICION 22 22 }
				*NODO_GOTO { *ID 2 *POSICION 13 27 }
				*NODO_GOTO { *ID 3 *POSICION 4 24 }
			}
		}
	}

	// El jugador: Boudica y su hueste acampan ante la puerta del castro; los arqueros guardan
	// la muralla del oeste.
	*CIVILIZACION
	{
		*NOMBRE "Icenos"
		*HUMANA
		*RAZA Barbaros
		*COLOR 1
		*CAMARA 44 47
		*MAX_CENTURIONES 1
		*PUNTOS_HONOR_INICIAL 100
		*TROPA
		{
			*TIPO JEFE_GALO
			*NOMBRE "Boudica"
			*NOMBRE_UNIDAD "Boudica"
			*POSICION 49 0 47
			*ORIENTACION 4.71
			*UNIDADES 1
			*FORMACION JEFE_GALO_DEFAULT
			*EXPERIENCIA_INICIAL 400
		}
		*TROPA
		{
			*TIPO GUERRERO_GALO
			*NOMBRE "Guerreros"
			*POSICION 46 0 44
			*ORIENTACION 4.71
			*UNIDADES 20
			*FORMACION GUERRERO_GALO_DEFAULT
		}
		*TROPA
		{
			*TIPO HACHERO_GERMANO
			*NOMBRE "Hacheros"
			*POSICION 46 0 50
			*ORIENTACION 4.71
			*UNIDADES 16
			*FORMACION HACHERO_GERMANO_DEFAULT
		}
		*TROPA
		{
			*TIPO JINETE_GERMANO
			*NOMBRE "Jinetes"
			*POSICION 43 0 47
			*ORIENTACION 4.71
			*UNIDADES 10
			*FORMACION JINETE_GERMANO_CUNYA
		}
		*TROPA
		{
			*TIPO ARQUERO_BARBARO
			*NOMBRE "ArquerosCastro"
			*POSICION 56 0 44
			*ORIENTACION 4.71
			*UNIDADES 10
			*FORMACION ARQUERO_BARBARO_DEFAULT
			*ORDEN_PATRULLAR
			{
				*POSICION 53.5 0 41 1
				*POSICION 53.5 0 52 1
			}
		}
	}

	// Los trinovantes, aliados de los icenos, se esconden en el bosque desde que los romanos
	// les quitan el grano: se unen a Boudica en cuanto la ven llegar.
	*CIVILIZACION
	{
		*NOMBRE "Trinovantes"
		*RAZA Barbaros
		*COLOR 4
		*CAMARA 14 52
		*TROPA
		{
			*TIPO GUERRERO_GALO
			*NOMBRE "TrinovantesBosque"
			*POSICION 14 0 50
			*ORIENTACION 0.0
			*UNIDADES 12
			*FORMACION GUERRERO_GALO_DEFAULT
			*PROPIEDADES "GRUPO Trinovantes"
		}
		*TROPA
		{
			*TIPO ARQUERO_BARBARO
			*NOMBRE "ArquerosTrinovantes"
			*POSICION 15 0 55
			*ORIENTACION 0.0
			*UNIDADES 10
			*FORMACION ARQUERO_BARBARO_DEFAULT
			*PROPIEDADES "GRUPO Trinovantes"
		}
	}

	// Roma: la vexilacion que marcha contra el castro, la columna de los carros con su
	// vanguardia, la guarnicion de Camulodunum y sus puestos, los jinetes que cazan rebeldes y
	// las cohortes que asaltan el castro por oleadas desde su campamento del sur.
	*CIVILIZACION
	{
		*NOMBRE "Romanos"
		*RAZA Romanos
		*COLOR 0
		*CAMARA 14 18
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "Vexilacion"
			*POSICION 33 0 44
			*ORIENTACION 1.57
			*UNIDADES 8
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO FORTALEZA"
		}
		*TROPA
		{
			*TIPO VELITE
			*NOMBRE "Vanguardia"
			*POSICION 28 0 48
			*ORIENTACION 3.5
			*UNIDADES 6
			*FORMACION VELITE_DEFAULT
			*PROPIEDADES "GRUPO Vanguardia"
		}
		*TROPA
		{
			*TIPO CARRO
			*NOMBRE "Carro1"
			*POSICION 29.5 0 52
			*ORIENTACION 3.4
			*UNIDADES 3
			*FORMACION DOTACION_CARRO
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "Escolta1"
			*POSICION 28 0 51
			*ORIENTACION 3.4
			*UNIDADES 6
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO EscoltaCarro1"
		}
		*TROPA
		{
			*TIPO CARRO
			*NOMBRE "Carro2"
			*POSICION 31 0 56.5
			*ORIENTACION 3.4
			*UNIDADES 3
			*FORMACION DOTACION_CARRO
		}
		*TROPA
		{
			*TIPO VELITE
			*NOMBRE "Escolta2"
			*POSICION 33 0 57
			*ORIENTACION 3.4
			*UNIDADES 6
			*FORMACION VELITE_DEFAULT
			*PROPIEDADES "GRUPO EscoltaCarro2"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "GuarnicionA"
			*POSICION 10 0 17
			*ORIENTACION 0.78
			*UNIDADES 6
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Guarnicion"
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "GuarnicionB"
			*POSICION 13 0 14
			*ORIENTACION 0.78
			*UNIDADES 6
			*FORMACION SAGITARIO_DEFAULT
			*PROPIEDADES "GRUPO Guarnicion"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "PuestoPuerta"
			*POSICION 19 0 19
			*ORIENTACION 0.78
			*UNIDADES 6
			*FORMACION LEGIONARIO_DEFAULT
		}
		*TROPA
		{
			*TIPO VELITE
			*NOMBRE "PuestoRonda"
			*POSICION 21 0 12
			*ORIENTACION 1.57
			*UNIDADES 6
			*FORMACION VELITE_DEFAULT
		}
		*TROPA
		{
			*TIPO EQUITE
			*NOMBRE "Cazadores"
			*POSICION 20 0 26
			*ORIENTACION 0.78
			*UNIDADES 4
			*FORMACION EQUITE_CUNYA
			*PROPIEDADES "GRUPO Cazadores"
		}
		*TROPA
		{
			*TIPO EQUITE
			*NOMBRE "Batidores"
			*POSICION 22 0 27
			*ORIENTACION 0.78
			*UNIDADES 4
			*FORMACION EQUITE_CUNYA
			*PROPIEDADES "GRUPO Cazadores"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "CohorteAsalto"
			*POSICION 42 0 30
			*ORIENTACION 0.78
			*UNIDADES 8
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Asalto"
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "ArquerosAsalto"
			*POSICION 45 0 29
			*ORIENTACION 0.78
			*UNIDADES 6
			*FORMACION SAGITARIO_DEFAULT
			*PROPIEDADES "GRUPO Asalto"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "CohorteAriete"
			*POSICION 48 0 32
			*ORIENTACION 0.78
			*UNIDADES 6
			*FORMACION LEGIONARIO_DEFAULT
		}
	}

	// La legion que acude desde el sur en ayuda de Camulodunum, su presidio y su cohorte de
	// socorro.
	*CIVILIZACION
	{
		*NOMBRE "Legion"
		*RAZA Romanos
		*COLOR 3
		*CAMARA 30 6
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "CohorteLegion"
			*POSICION 28 0 5
			*ORIENTACION 1.57
			*UNIDADES 10
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Legion"
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "ArquerosLegion"
			*POSICION 25 0 4
			*ORIENTACION 1.57
			*UNIDADES 6
			*FORMACION SAGITARIO_DEFAULT
			*PROPIEDADES "GRUPO Legion"
		}
		*TROPA
		{
			*TIPO EQUITE
			*NOMBRE "JinetesLegion"
			*POSICION 32 0 5
			*ORIENTACION 1.57
			*UNIDADES 4
			*FORMACION EQUITE_CUNYA
			*PROPIEDADES "GRUPO Legion"
		}
		// La cohorte de socorro acampa lejos, al sureste: solo marcha cuando el presidio de la
		// legion pide ayuda.
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "CohorteSocorro"
			*POSICION 58 0 6
			*ORIENTACION 1.57
			*UNIDADES 8
			*FORMACION LEGIONARIO_DEFAULT
		}
		// El presidio que la legion dejo en la aldea al oeste de Camulodunum: su centurion manda
		// en la aldea y sus legionarios la guardan.
		*TROPA
		{
			*TIPO CENTURION_ROMANO
			*NOMBRE "CenturionAldea"
			*POSICION 6 0 16
			*ORIENTACION 3.14
			*UNIDADES 1
			*FORMACION CENTURION_ROMANO_DEFAULT
			*PROPIEDADES "GRUPO Presidio"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "PresidioAldea"
			*POSICION 3 0 17
			*ORIENTACION 3.14
			*UNIDADES 2
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Presidio"
		}
	}

	// La puerta del castro, con su tejado.
	*ESTRUCTURA
	{
		*DEFINICION PUERTA_FORTALEZA
		*NOMBRE "PuertaCastro"
		// Girada hacia fuera, su rejilla cae en las casillas 46 y 47.
		*POSICION 53.5 0 46.99
		*ORIENTACION 3.14159
	}
	*ESTRUCTURA
	{
		*DEFINICION TEJADO_PUERTA
		*NOMBRE "TejadoPuerta"
		*POSICION 53.5 0 47.0
		*ORIENTACION 3.14159
	}
	// La aldea de los trinovantes, al norte, donde los romanos cargan el grano.
	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "AldeaTrinovante"
		*POSICION 37.5 0 57.5
		*ORIENTACION 0.0
		*HABITANTES 120
		*PUNTO_SALIDA 0.0 0.0 -4.0
		*PUNTO_ANEXO 0.0 0.0 -6.5
	}
	// El cuartel de Camulodunum: lo que arde cuando la ciudad cae.
	*ESTRUCTURA
	{
		*DEFINICION BARRACON
		*NOMBRE "CuartelCamulodunum"
		*POSICION 12.5 0 10.5
		*CIVILIZACION_ESTR "Romanos"
		*HABITANTES 20
		*MAX_HABITANTES 40
	}
	// La aldea al oeste de Camulodunum, que la legion ocupa, y la guarnicion que levanto junto a
	// ella.
	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "AldeaOeste"
		*POSICION 4.5 0 10.5
		*ORIENTACION 0.0
		*HABITANTES 60
		*PUNTO_SALIDA 0.0 0.0 4.0
		*PUNTO_ANEXO 0.0 0.0 6.5
	}
	*ESTRUCTURA
	{
		*DEFINICION GUARNICION
		*NOMBRE "GuarnicionAldea"
		*CIVILIZACION_ESTR "Legion"
		*PUEBLO_GUARNICION "AldeaOeste"
		*POSICION 4.5 0 17.5
	}

	*CRITTER { *TIPO CIERVO *POSICION 40 0 50 *ORIENTACION 0.5 }
	*CRITTER { *TIPO CIERVO *POSICION 4 0 40 *ORIENTACION 1.2 }

	*PUNTOS_CAMARA
	{
		*POS "Camulodunum" 6 24 2 14 0 17
	}

	// Facil: una banda mas de guerreros acampa con Boudica.
	*VARIANTE
	{
		*DIFICULTAD 0
		*CIVILIZACION
		{
			*NOMBRE "Icenos"
			*TROPA
			{
				*TIPO GUERRERO_GALO
				*NOMBRE "GuerrerosFacil"
				*POSICION 43 0 52
				*ORIENTACION 4.71
				*UNIDADES 12
				*FORMACION GUERRERO_GALO_DEFAULT
			}
		}
	}

	// Dificil: la legion trae mas jinetes.
	*VARIANTE
	{
		*DIFICULTAD 2
		*CIVILIZACION
		{
			*NOMBRE "Legion"
			*TROPA
			{
				*TIPO EQUITE
				*NOMBRE "JinetesLegion2"
				*POSICION 35 0 5
				*ORIENTACION 1.57
				*UNIDADES 6
				*FORMACION EQUITE_CUNYA
				*PROPIEDADES "GRUPO Legion"
			}
		}
	}
}
