-- SQLite form of the schema (the PostgreSQL form differs in the ID column and in the collation of
-- the indexes of the text filters).
-- Database of the weighbridge program, one table per table word of the settings file.
--
-- Every table has the surrogate key ID, by which the program changes or deletes exactly the
-- row it read; it is never given again to a new row (AUTOINCREMENT), so a row deleted by
-- another workstation is not mistaken for the one added after it. The keys the program's windows name (codes, plates, tickets) are unique
-- columns beside it; key numbers are 32-bit whole numbers, so the next code is taken
-- numerically and a clash is refused by the database.
-- Names are unquoted: PostgreSQL folds them to lower case and the program addresses them so.
-- Text that the program compares without regard to case has an index on the column in
-- capitals: upper() for the letters a to z and replace() for the small letters with accents
-- and ñ, the expression the program's queries name. Only the engine's own functions
-- make the keys, so a row written by another tool (the sqlite3 shell, an import) gets the
-- keys the program looks for. The names of products, clients and transport companies are
-- unique without regard to case.
-- There are no foreign keys: the program never relied on the database for them.

-- ---------------------------------------------------------------- settings table (word Global)
CREATE TABLE Tabla_Global (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    VARIABLE     TEXT NOT NULL,                -- the key ('Ticket', 'Control')
    VALOR        TEXT,                         -- counters as text; may be Null
    DESCRIPCION  TEXT                          -- '-' on rows the program adds
);
CREATE UNIQUE INDEX ux_tabla_global_variable ON Tabla_Global (
    replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(VARIABLE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'));

-- ---------------------------------------------------------------- operators
CREATE TABLE Operarios (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    OPERADOR   VARCHAR(30) NOT NULL,
    PASSWORD   TEXT,                           -- salted slow hash
    JERARQUIA  VARCHAR(15),                    -- Operador, Superior, Gerencia, Instalador
    CONSTRAINT uq_operarios_operador UNIQUE (OPERADOR)
);
CREATE INDEX ix_operarios_operador_ci ON Operarios (
    replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(OPERADOR), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'));

-- ---------------------------------------------------------------- products
CREATE TABLE Productos (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CODIGO    INTEGER NOT NULL,
    NOMBRE    VARCHAR(30),
    INFO      TEXT,
    OPERADOR  VARCHAR(30),
    CONSTRAINT uq_productos_codigo UNIQUE (CODIGO),
    CONSTRAINT uq_productos_nombre UNIQUE (NOMBRE)
);
CREATE UNIQUE INDEX ux_productos_nombre_ci ON Productos (
    replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'));

-- ---------------------------------------------------------------- clients
CREATE TABLE Clientes (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CODIGO        INTEGER NOT NULL,
    NOMBRE        VARCHAR(30),
    CALLE         VARCHAR(25),
    NUMERO        VARCHAR(5),
    PISO          VARCHAR(2),
    DEPARTAMENTO  VARCHAR(3),
    LOCALIDAD     VARCHAR(25),
    CPOSTAL       VARCHAR(8),
    PROVINCIA     VARCHAR(25),
    CPROVINCIA    VARCHAR(2),
    PAIS          VARCHAR(25),
    TIPO          VARCHAR(2),
    CUIT          VARCHAR(15),
    EMAIL         VARCHAR(50),
    TELEFONO      VARCHAR(30),
    FAX           VARCHAR(20),
    CELULAR       VARCHAR(20),
    INFO          TEXT,
    OPERADOR      VARCHAR(30),
    CONSTRAINT uq_clientes_codigo UNIQUE (CODIGO),
    CONSTRAINT uq_clientes_nombre UNIQUE (NOMBRE)
);
CREATE UNIQUE INDEX ux_clientes_nombre_ci ON Clientes (
    replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'));

-- ---------------------------------------------------------------- transport companies
CREATE TABLE Transportes (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CODIGO        INTEGER NOT NULL,
    NOMBRE        VARCHAR(30),
    CALLE         VARCHAR(25),
    NUMERO        VARCHAR(5),
    PISO          VARCHAR(2),
    DEPARTAMENTO  VARCHAR(3),
    LOCALIDAD     VARCHAR(25),
    CPOSTAL       VARCHAR(8),
    PROVINCIA     VARCHAR(25),
    CPROVINCIA    VARCHAR(2),
    PAIS          VARCHAR(25),
    TIPO          VARCHAR(2),
    CUIT          VARCHAR(15),
    EMAIL         VARCHAR(50),
    TELEFONO      VARCHAR(30),
    FAX           VARCHAR(20),
    CELULAR       VARCHAR(20),
    INFO          TEXT,
    OPERADOR      VARCHAR(30),
    CONSTRAINT uq_transportes_codigo UNIQUE (CODIGO),
    CONSTRAINT uq_transportes_nombre UNIQUE (NOMBRE)
);
CREATE UNIQUE INDEX ux_transportes_nombre_ci ON Transportes (
    replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'));
-- The window lists them in the order of the name (its Spanish key cut as the report's text
-- indexes cut it, then the name as stored): the index holds that order.
CREATE INDEX ix_transportes_nombre_orden ON Transportes (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(NOMBRE), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(NOMBRE, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));

-- ---------------------------------------------------------------- vehicle types (installation data)
CREATE TABLE TChasis (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TIPO         SMALLINT NOT NULL,
    PESO_MAX     INTEGER,
    DESCRIPCION  TEXT,
    CONSTRAINT uq_tchasis_tipo UNIQUE (TIPO)
);
CREATE TABLE TAcoplados (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TIPO         SMALLINT NOT NULL,
    PESO_MAX     INTEGER,
    DESCRIPCION  TEXT,
    CONSTRAINT uq_tacoplados_tipo UNIQUE (TIPO)
);

-- ---------------------------------------------------------------- chassis
CREATE TABLE Chasis (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PATENTE    VARCHAR(30) NOT NULL,
    MARCA      VARCHAR(25),
    MODELO     VARCHAR(25),
    SEGURO     VARCHAR(30),
    POLIZA     VARCHAR(25),
    TARA       DOUBLE PRECISION,
    INFO       TEXT,
    OPERADOR   VARCHAR(30),
    VPOLIZA    DATE,
    VRECIBO    DATE,
    VRTECNICA  DATE,
    TIPO       SMALLINT,
    BOCINA     BOOLEAN,
    CONSTRAINT uq_chasis_patente UNIQUE (PATENTE)
);
-- The windows list them in the order of the plate (its Spanish key, then as stored, each cut
-- as the report's text indexes cut it) and a picker places its row in it by counting the rows
-- before it: the index holds that order.
CREATE INDEX ix_chasis_patente_orden ON Chasis (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PATENTE), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(PATENTE, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PATENTE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));

-- ---------------------------------------------------------------- trailers
CREATE TABLE Acoplados (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PATENTE    VARCHAR(30) NOT NULL,
    MARCA      VARCHAR(25),
    MODELO     VARCHAR(25),
    SEGURO     VARCHAR(30),
    POLIZA     VARCHAR(25),
    TARA       DOUBLE PRECISION,
    INFO       TEXT,
    OPERADOR   VARCHAR(30),
    VPOLIZA    DATE,
    VRECIBO    DATE,
    VRTECNICA  DATE,
    TIPO       SMALLINT,
    CONSTRAINT uq_acoplados_patente UNIQUE (PATENTE)
);
-- The windows list them in the order of the plate (its Spanish key, then as stored, each cut
-- as the report's text indexes cut it) and a picker places its row in it by counting the rows
-- before it: the index holds that order.
CREATE INDEX ix_acoplados_patente_orden ON Acoplados (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PATENTE), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(PATENTE, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PATENTE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));

-- ---------------------------------------------------------------- drivers
CREATE TABLE Choferes (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DNI         INTEGER NOT NULL,
    NOMBRE      VARCHAR(30),
    SEGURO      VARCHAR(25),
    POLIZA      VARCHAR(30),
    INFO        TEXT,                          -- document type '-' nationality
    OPERADOR    VARCHAR(30),
    VPOLIZA     DATE,
    VRECIBO     DATE,
    CARNET      DATE,
    SANCIONADO  BOOLEAN,
    CONSTRAINT uq_choferes_dni UNIQUE (DNI)
);
CREATE INDEX ix_choferes_nombre ON Choferes (NOMBRE);
CREATE INDEX ix_choferes_nombre_ci ON Choferes (
    replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'));

-- ---------------------------------------------------------------- vehicle combinations
CREATE TABLE Vehiculos (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FICHA       INTEGER NOT NULL,
    PATENTE     VARCHAR(30),
    TRANSPORTE  INTEGER,
    ACOPLADO    VARCHAR(30),
    CHOFER      INTEGER,
    OPERADOR    VARCHAR(30),
    CONSTRAINT uq_vehiculos_ficha UNIQUE (FICHA)
);
CREATE INDEX ix_vehiculos_combinacion ON Vehiculos (PATENTE, TRANSPORTE, ACOPLADO, CHOFER);
CREATE INDEX ix_vehiculos_transporte ON Vehiculos (TRANSPORTE, FICHA);

-- ---------------------------------------------------------------- pending weighings
CREATE TABLE Pendientes (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PATENTE            VARCHAR(8),
    T_NOMBRE           VARCHAR(30),
    T_CODIGO           DOUBLE PRECISION,
    T_CUIT             VARCHAR(15),
    R_NOMBRE           VARCHAR(30),
    R_CODIGO           DOUBLE PRECISION,
    R_CUIT             VARCHAR(15),
    D_NOMBRE           VARCHAR(30),
    D_CODIGO           DOUBLE PRECISION,
    D_CUIT             VARCHAR(15),
    P_CODIGO           DOUBLE PRECISION,
    P_NOMBRE           VARCHAR(30),
    AUX1               VARCHAR(30),
    AUX2               VARCHAR(30),
    AUX3               VARCHAR(30),
    AUX4               VARCHAR(30),
    AUX5               VARCHAR(30),
    AUX6               VARCHAR(30),
    AUX7               VARCHAR(30),
    AUX8               VARCHAR(30),
    AUX9               VARCHAR(30),
    VALOR1             DOUBLE PRECISION,
    PESO               DOUBLE PRECISION NOT NULL,
    ING_EGR            VARCHAR(1),
    FECHA_1            DATE NOT NULL,
    HORA_1             TIME NOT NULL,
    VALOR3             INTEGER,
    TICKET             INTEGER NOT NULL,
    INFO               TEXT,
    BALPAS1            TEXT NOT NULL,
    OPERADOR           VARCHAR(30),
    ACOPLADO           VARCHAR(8),
    CHOFER             VARCHAR(30),
    DNI                DOUBLE PRECISION,
    PM                 BOOLEAN,
    CONTROLV           BOOLEAN NOT NULL,
    OPCION2            SMALLINT,
    CANTPASADASMALAS   INTEGER,
    ULTIMALECTURAMALA  DOUBLE PRECISION
);
CREATE INDEX ix_pendientes_patente ON Pendientes (PATENTE);
-- A plate is looked up without regard to case or accents at every pass.
CREATE INDEX ix_pendientes_patente_ci ON Pendientes (
    replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PATENTE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'));
CREATE INDEX ix_pendientes_ticket ON Pendientes (TICKET);
CREATE INDEX ix_pendientes_fecha1 ON Pendientes (FECHA_1, HORA_1);

-- ---------------------------------------------------------------- completed weighings
CREATE TABLE Reporte (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PATENTE            VARCHAR(8),
    T_NOMBRE           VARCHAR(30),
    T_CODIGO           DOUBLE PRECISION,
    T_CUIT             VARCHAR(15),
    R_NOMBRE           VARCHAR(30),
    R_CODIGO           DOUBLE PRECISION,
    R_CUIT             VARCHAR(15),
    D_NOMBRE           VARCHAR(30),
    D_CODIGO           DOUBLE PRECISION,
    D_CUIT             VARCHAR(15),
    P_CODIGO           DOUBLE PRECISION,
    P_NOMBRE           VARCHAR(30),
    AUX1               VARCHAR(30),
    AUX2               VARCHAR(30),
    AUX3               VARCHAR(30),
    AUX4               VARCHAR(30),
    AUX5               VARCHAR(30),
    AUX6               VARCHAR(30),
    AUX7               VARCHAR(30),
    AUX8               VARCHAR(30),
    AUX9               VARCHAR(30),
    FECHA_1            DATE,
    HORA_1             TIME,
    BALPAS1            TEXT,
    CANTPASADASMALAS   INTEGER,                -- no default: a manual-tare row leaves it empty
    ULTIMALECTURAMALA  INTEGER,
    PLANTA             TEXT,
    BALPAS2            TEXT,
    FECHA_2            DATE,
    HORA_2             TIME,
    TICKET             INTEGER NOT NULL,
    TM                 BOOLEAN,
    OPCION1            BOOLEAN,
    ING_EGR            VARCHAR(1),
    BRUTO              DOUBLE PRECISION,
    TARA               DOUBLE PRECISION,
    NETO               DOUBLE PRECISION,
    INFO               TEXT,
    OPERADOR           VARCHAR(30),
    C_NOMBRE           TEXT,
    C_CODIGO           DOUBLE PRECISION,
    EGRESO             DOUBLE PRECISION,
    INGRESO            DOUBLE PRECISION,
    BALANCE            DOUBLE PRECISION,
    PM                 BOOLEAN,
    PI                 BOOLEAN,
    CONTROLV           BOOLEAN,
    PESOTEORICO        INTEGER,
    DIFIEREPT          BOOLEAN,
    CTRLPESOTEORICO    BOOLEAN,
    CHOFER             VARCHAR(30),
    DNI                DOUBLE PRECISION,
    ACOPLADO           VARCHAR(8),
    CTRLPESOMAX        BOOLEAN,
    VALOR1             DOUBLE PRECISION,
    OPCION2            SMALLINT,
    CONSTRAINT uq_reporte_ticket UNIQUE (TICKET)
);
-- The dates and the numbers the browser sorts the list by: each index holds the list's order
-- to its end (SQLite keeps the row key in every index), so that a page far into the list is
-- reached by walking it.
CREATE INDEX ix_reporte_fecha1 ON Reporte (FECHA_1, HORA_1);
CREATE INDEX ix_reporte_fecha2 ON Reporte (FECHA_2, HORA_2);
CREATE INDEX ix_reporte_pesoteorico_orden ON Reporte (PESOTEORICO);
CREATE INDEX ix_reporte_cantpasadasmalas_orden ON Reporte (CANTPASADASMALAS);
CREATE INDEX ix_reporte_ultimalecturamala_orden ON Reporte (ULTIMALECTURAMALA);
CREATE INDEX ix_reporte_bruto_orden ON Reporte (BRUTO);
CREATE INDEX ix_reporte_tara_orden ON Reporte (TARA);
CREATE INDEX ix_reporte_neto_orden ON Reporte (NETO);
-- The totals by product read the sums from the index alone.
CREATE INDEX ix_reporte_producto_sumas ON Reporte (P_NOMBRE, P_CODIGO, INGRESO, EGRESO, BALANCE);
CREATE INDEX ix_reporte_cliente ON Reporte (C_NOMBRE, FECHA_2);
-- The totals by client read the sums from the index alone: the client's name in capitals, as
-- they compare it, then the product and the sums. The name as stored comes last because an
-- engine reads from an index alone only when it holds the column, not just an expression of it.
CREATE INDEX ix_reporte_cliente_sumas ON Reporte (
    replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(C_NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'),
    P_NOMBRE, P_CODIGO, INGRESO, EGRESO, BALANCE, C_NOMBRE);
CREATE INDEX ix_reporte_patente ON Reporte (PATENTE);
-- The browser lists the rows in the order of a text column without a text filter: each of these
-- indexes holds that order, as the filter indexes below do, so that a page far into the list is
-- reached by walking the index alone.
CREATE INDEX ix_reporte_aux7_orden ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX7), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(AUX7, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX7), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_aux8_orden ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX8), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(AUX8, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX8), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_aux9_orden ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX9), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(AUX9, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX9), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_operador_orden ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(OPERADOR), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(OPERADOR, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(OPERADOR), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
-- The browser filters these columns by a text pattern without regard to case and lists the rows
-- in the order of the column: each index holds that order (its Spanish key, the column as
-- stored), then the column in capitals, so that a pattern that starts with text reads a
-- range of it in the list's order, and a page far into the list is reached by the index alone.
-- Each key is cut to its first 200 characters, so that any text the column takes can be indexed
-- (PostgreSQL refuses an index key over 2,704 bytes); a longer pattern reads the range of its
-- start and compares the rest.
CREATE INDEX ix_reporte_patente_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PATENTE), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(PATENTE, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PATENTE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_acoplado_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(ACOPLADO), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(ACOPLADO, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(ACOPLADO), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_t_nombre_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(T_NOMBRE), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(T_NOMBRE, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(T_NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_r_nombre_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(R_NOMBRE), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(R_NOMBRE, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(R_NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_d_nombre_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(D_NOMBRE), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(D_NOMBRE, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(D_NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_p_nombre_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(P_NOMBRE), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(P_NOMBRE, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(P_NOMBRE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_chofer_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(CHOFER), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(CHOFER, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(CHOFER), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_aux1_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX1), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(AUX1, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX1), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_aux2_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX2), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(AUX2, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX2), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_aux3_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX3), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(AUX3, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX3), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_aux4_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX4), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(AUX4, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX4), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_aux5_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX5), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(AUX5, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX5), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_aux6_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX6), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(AUX6, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(AUX6), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_ing_egr_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(ING_EGR), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(ING_EGR, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(ING_EGR), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_planta_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PLANTA), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(PLANTA, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PLANTA), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_balpas1_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(BALPAS1), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(BALPAS1, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(BALPAS1), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));
CREATE INDEX ix_reporte_balpas2_ci ON Reporte (
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(BALPAS2), 'á', 'A'), 'Á', 'A'), 'é', 'E'), 'É', 'E'), 'í', 'I'), 'Í', 'I'), 'ó', 'O'), 'Ó', 'O'), 'ú', 'U'), 'Ú', 'U'), 'ü', 'U'), 'Ü', 'U'), 'ñ', 'N~'), 'Ñ', 'N~'), 1, 200),
    substr(BALPAS2, 1, 200),
    substr(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(BALPAS2), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'), 1, 200));

-- ---------------------------------------------------------------- product detail of a load
CREATE TABLE Detalles (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FICHA     INTEGER NOT NULL,
    TICKET    INTEGER,
    P_NOMBRE  VARCHAR(30),
    P_CODIGO  VARCHAR(10),                     -- as typed
    REMITO    VARCHAR(15),
    NETO      VARCHAR(8),                      -- as typed; readers convert
    CONSTRAINT uq_detalles_ficha UNIQUE (FICHA)
);
CREATE INDEX ix_detalles_ticket ON Detalles (TICKET);

-- ---------------------------------------------------------------- controlled vehicles
CREATE TABLE Controlados (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PATENTE   VARCHAR(8),
    T_NOMBRE  VARCHAR(30),
    T_CODIGO  DOUBLE PRECISION,
    T_CUIT    VARCHAR(15),
    R_NOMBRE  VARCHAR(30),
    R_CODIGO  DOUBLE PRECISION,
    R_CUIT    VARCHAR(15),
    D_NOMBRE  VARCHAR(30),
    D_CODIGO  DOUBLE PRECISION,
    D_CUIT    VARCHAR(15),
    P_CODIGO  DOUBLE PRECISION,
    P_NOMBRE  VARCHAR(30),
    AUX1      VARCHAR(8),
    AUX2      VARCHAR(10),
    AUX3      VARCHAR(30),
    AUX4      VARCHAR(8),
    AUX5      VARCHAR(10),
    AUX6      VARCHAR(30),
    AUX7      VARCHAR(30),
    AUX8      VARCHAR(30),
    AUX9      VARCHAR(30),
    ING_EGR   VARCHAR(1),
    FECHA_1   DATE,
    HORA_1    TIME,
    TICKET    INTEGER NOT NULL,                -- control number (counter Control)
    INFO      TEXT,
    BALPAS1   TEXT,
    OPERADOR  VARCHAR(30),
    ACOPLADO  TEXT,                            -- stored uncut
    CHOFER    TEXT,                            -- stored uncut
    DNI       DOUBLE PRECISION,
    CONTROLV  BOOLEAN NOT NULL
);
-- One record per plate, without regard to case: two stations registering one truck at once
-- cannot both store it.
CREATE UNIQUE INDEX ux_controlados_patente ON Controlados (
    replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(upper(PATENTE), 'á', 'Á'), 'é', 'É'), 'í', 'Í'), 'ó', 'Ó'), 'ú', 'Ú'), 'ü', 'Ü'), 'ñ', 'Ñ'), 'ç', 'Ç'), 'à', 'À'), 'è', 'È'), 'ì', 'Ì'), 'ò', 'Ò'), 'ù', 'Ù'), 'â', 'Â'), 'ê', 'Ê'), 'ô', 'Ô'));
CREATE INDEX ix_controlados_ticket ON Controlados (TICKET);

-- ---------------------------------------------------------------- vehicle types shipped with the program
-- Type 0 is the type of a vehicle without one; its maximum of 0 lets the program fall back
-- on its general maximum. Each type has its pictures Gif/CAM0<type>.gif and Gif/ACO0<type>.gif.
INSERT INTO TChasis (TIPO, PESO_MAX, DESCRIPCION) VALUES
    (0, 0, 'SIN TIPO'),
    (1, 16000, 'CAMION SIMPLE 2 EJES'),
    (2, 24000, 'CAMION 3 EJES'),
    (3, 16500, 'TRACTOR 2 EJES'),
    (4, 25500, 'TRACTOR 3 EJES'),
    (5, 3500, 'UTILITARIO'),
    (6, 26000, 'VOLCADOR 3 EJES');
INSERT INTO TAcoplados (TIPO, PESO_MAX, DESCRIPCION) VALUES
    (0, 0, 'SIN ACOPLADO'),
    (1, 18000, 'ACOPLADO 2 EJES'),
    (2, 25500, 'ACOPLADO 3 EJES'),
    (3, 18000, 'SEMIRREMOLQUE 2 EJES'),
    (4, 25500, 'SEMIRREMOLQUE 3 EJES'),
    (5, 25500, 'SEMIRREMOLQUE TANQUE'),
    (6, 20000, 'CARRETON');
